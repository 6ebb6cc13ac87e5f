/*
 * Keeps a popover in step with a published flag that is in charge: a click just flips the flag,
 * and follow() opens or closes the popover to match. A popover that closes by itself writes false
 * back. The label helpers also serve PopoverButtSimple.
 */
#include "MoreUI/Popover/PopoverButt.h"

#include "MoreUI/Popover/PopoverWindow.h"

#include <QBoxLayout>

namespace MoreUI {

void setButtonLabel(QPushButton *button, QWidget *label)
{
    auto *layout = new QHBoxLayout(button);
    layout->setContentsMargins(8, 3, 8, 3);
    if (label) {
        // Lets clicks on the label reach the button beneath it.
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
        layout->addWidget(label, 0, Qt::AlignCenter);
    }
}

QSize labelledButtonSizeHint(const QPushButton &button)
{
    // Needs the layout that setButtonLabel() installs, so that call must come first.
    const QSize own = button.layout()->sizeHint();
    // With a font 16 pixels high, a button with an empty label is still 24 high.
    return own.expandedTo(QSize(own.width(), button.fontMetrics().height() + 8));
}

PopoverButt::PopoverButt(Qt::Edge edge, Vodoziriru::Published<bool> &isPresented, ViewBuilder label,
    ViewBuilder content, QWidget *parent)
    : QPushButton(parent)
    , m_edge(edge)
    , m_isPresented(isPresented)
    , m_content(std::move(content))
{
    setButtonLabel(this, label ? label() : nullptr);
    connect(this, &QPushButton::clicked, this, [this] { m_isPresented = !m_isPresented.get(); });
    m_subscription = m_isPresented.sink([this](bool presented) { follow(presented); });
}

PopoverButt::PopoverButt(
    Qt::Edge edge, Vodoziriru::Published<bool> &isPresented, ViewBuilder content, QWidget *parent)
    : PopoverButt(edge, isPresented, nullptr, std::move(content), parent)
{ }

QSize PopoverButt::sizeHint() const
{
    return labelledButtonSizeHint(*this);
}

void PopoverButt::follow(bool presented)
{
    if (presented == bool(m_popover))
        return;
    if (!presented) {
        m_popover->close();
        return;
    }
    m_popover = new PopoverWindow(m_content(), this);
    m_popover->setTinted(true);
    connect(m_popover, &PopoverWindow::closed, this, [this] {
        // Cleared before the flag is written, so the follow(false) this sets off finds nothing
        // left to close.
        m_popover = nullptr;
        if (m_isPresented.get())
            m_isPresented = false;
    });
    m_popover->popUp(m_edge);
}

} // namespace MoreUI
