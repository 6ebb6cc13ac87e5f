/*
 * Wraps a button in a row that takes over its mouse handling, focus and text colour. Clicks land
 * on the row, whose clicked() passes them to the button and then closes the menu, while activation
 * through the level uses the trigger registered there. In the other direction an event filter on
 * the button turns changes of its enabled state into updates of the row.
 */
#include "MoreUI/ContextMenu/ContextMenuCustRowStyle.h"

#include "MoreUI/ContextMenu/ContextMenuCustLevel.h"

#include <QAbstractButton>
#include <QBoxLayout>
#include <QEvent>
#include <QPainter>
#include <QPushButton>

namespace MoreUI {

ContextMenuCustRowStyle::RowBody::RowBody(QAbstractButton *button, QWidget *parent)
    : ContextMenuCustRow(parent)
    , m_button(button)
{
    if (auto *push = qobject_cast<QPushButton *>(button))
        push->setFlat(true);
    button->setFocusPolicy(Qt::NoFocus);
    button->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(padding);
    layout->addWidget(button, 1, Qt::AlignLeft | Qt::AlignVCenter);
    button->installEventFilter(this);
    lookChanged();
}

bool ContextMenuCustRowStyle::RowBody::isRowEnabled() const
{
    // Asks whether the button itself was disabled. Its isEnabled() would not tell, since a child
    // of a disabled row reads as disabled too.
    return isEnabled() && !m_button->testAttribute(Qt::WA_ForceDisabled);
}

QSize ContextMenuCustRowStyle::RowBody::sizeHint() const
{
    return layout()->sizeHint();
}

void ContextMenuCustRowStyle::RowBody::registerWithLevel(ContextMenuCustLevel &level)
{
    level.setLeafTrigger(rowID(), whileEnabled([button = m_button] { button->click(); }));
}

void ContextMenuCustRowStyle::RowBody::clicked()
{
    m_button->click();
    dismissMenu();
}

void ContextMenuCustRowStyle::RowBody::lookChanged()
{
    QPalette palette = m_button->palette();
    const QColor color = rowColor();
    // rowColor() has already allowed for the row's state, so all three groups get its colour;
    // otherwise a disabled or inactive button would draw its label in another one.
    for (auto group : { QPalette::Active, QPalette::Inactive, QPalette::Disabled }) {
        palette.setColor(group, QPalette::ButtonText, color);
        palette.setColor(group, QPalette::WindowText, color);
    }
    m_button->setPalette(palette);
    update();
}

void ContextMenuCustRowStyle::RowBody::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    paintHighlight(painter);
}

bool ContextMenuCustRowStyle::RowBody::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_button && event->type() == QEvent::EnabledChange)
        enabledStateChanged();
    // The filter only watches: false lets the button handle the event as well.
    return false;
}

} // namespace MoreUI
