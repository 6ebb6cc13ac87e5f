#pragma once

#include "MoreUI/Controls/NoFocusRingTextField.h"
#include "MoreUI/Localization/Localized.h"

#include "Vodoziriru/Flow/Cancellable.h"
#include "Vodoziriru/Flow/Published.h"

#include <QWidget>

#include <functional>

namespace MoreUI {

// A one-line text input in a rounded, bordered box instead of a focus ring:
// the border is the separator colour at rest and the faint label colour
// while the field has the focus. Typing writes the bound text on every
// change; a change from outside reaches the field only when the texts
// differ. Return runs `onSubmit` and is taken by the field either way. The
// bound text must outlive the view.
class TextFieldNoFocusRing final : public QWidget
{
    Q_OBJECT
public:
    TextFieldNoFocusRing(const LocalizedStringKey &placeholder, Vodoziriru::Published<QString> &text,
        std::function<void()> onSubmit = {}, QWidget *parent = nullptr);
    TextFieldNoFocusRing(const QString &placeholder, Vodoziriru::Published<QString> &text,
        std::function<void()> onSubmit = {}, QWidget *parent = nullptr);

    NoFocusRingTextField *textField() const { return m_field; }
    QColor borderColor() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    NoFocusRingTextField *m_field;
    std::shared_ptr<Vodoziriru::Flow::Cancellable> m_subscription;
};

} // namespace MoreUI
