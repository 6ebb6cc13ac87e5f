#pragma once

#include "MoreUI/Popover/PopoverWindow.h"

#include "Vodoziriru/Flow/Published.h"

#include <QPointer>
#include <QPushButton>

#include <functional>

namespace MoreUI {

// A push button that flips a presentation value its owner keeps; while the
// value is true a popover with the arrow on `edge` shows the content over a
// grey backdrop that follows the light or dark scheme. The owner may open and
// close it by setting the value; every way the popover closes writes false
// back. The value must outlive the button.
class PopoverButt final : public QPushButton
{
    Q_OBJECT
public:
    using ViewBuilder = std::function<QWidget *()>;

    PopoverButt(Qt::Edge edge, Vodoziriru::Published<bool> &isPresented, ViewBuilder label,
        ViewBuilder content, QWidget *parent = nullptr);
    // A button with an empty label.
    PopoverButt(Qt::Edge edge, Vodoziriru::Published<bool> &isPresented, ViewBuilder content,
        QWidget *parent = nullptr);

    Qt::Edge edge() const { return m_edge; }
    PopoverWindow *popover() const { return m_popover; }

    QSize sizeHint() const override;

private:
    void follow(bool presented);

    Qt::Edge m_edge;
    Vodoziriru::Published<bool> &m_isPresented;
    ViewBuilder m_content;
    QPointer<PopoverWindow> m_popover;
    std::shared_ptr<Vodoziriru::Flow::Cancellable> m_subscription;
};

// Lays `label` (may be null) into `button`, and sizes the button around it.
void setButtonLabel(QPushButton *button, QWidget *label);
QSize labelledButtonSizeHint(const QPushButton &button);

} // namespace MoreUI
