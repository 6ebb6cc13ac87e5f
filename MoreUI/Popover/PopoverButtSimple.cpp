/*
 * Uses the popover pointer itself as the presentation state, so a click opens a popover when it is
 * null and closes the present one otherwise, while an opacity effect shows whether the button is
 * enabled.
 */
#include "MoreUI/Popover/PopoverButtSimple.h"

#include "MoreUI/Popover/PopoverButt.h"
#include "MoreUI/Popover/PopoverWindow.h"

#include <QEvent>
#include <QGraphicsOpacityEffect>

namespace MoreUI {

PopoverButtSimple::PopoverButtSimple(ViewBuilder label, ViewBuilder content, QWidget *parent)
    : QPushButton(parent)
    , m_content(std::move(content))
    , m_opacity(new QGraphicsOpacityEffect(this))
{
    setButtonLabel(this, label ? label() : nullptr);
    // A parent that is already disabled disables the new button without a later change event, so
    // the first value is set here.
    m_opacity->setOpacity(isEnabled() ? 1.0 : 0.6);
    setGraphicsEffect(m_opacity);
    // A disabled button gets no click at all, so the click needs no check.
    connect(this, &QPushButton::clicked, this, &PopoverButtSimple::toggle);
}

double PopoverButtSimple::opacity() const
{
    return m_opacity->opacity();
}

QSize PopoverButtSimple::sizeHint() const
{
    return labelledButtonSizeHint(*this);
}

void PopoverButtSimple::changeEvent(QEvent *event)
{
    QPushButton::changeEvent(event);
    // This event also arrives when an ancestor is enabled or disabled, and isEnabled() answers for
    // both cases.
    if (event->type() == QEvent::EnabledChange)
        m_opacity->setOpacity(isEnabled() ? 1.0 : 0.6);
}

void PopoverButtSimple::toggle()
{
    if (m_popover) {
        m_popover->close();
        return;
    }
    m_popover = new PopoverWindow(m_content(), this);
    m_popover->popUp();
}

} // namespace MoreUI
