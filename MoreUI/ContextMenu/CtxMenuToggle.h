#pragma once

#include "MoreUI/Localization/Localized.h"

#include "Vodoziriru/Flow/Binding.h"

#include <QAbstractButton>

namespace MoreUI {

// A check-mark row bound to a Boolean: a click flips it. The check mark, or
// the blank in its place, sits in an 18-point slot, so the text stays put
// when the state changes.
class CtxMenuToggle final : public QAbstractButton
{
    Q_OBJECT
public:
    CtxMenuToggle(LocalizedStringKey lbl, Vodoziriru::Flow::Binding<bool> checked, QWidget *parent = nullptr);

    // The text's left edge in the button.
    int textLeft() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void build();

    LocalizedStringKey m_lbl;
    Vodoziriru::Flow::Binding<bool> m_checked;
};

} // namespace MoreUI
