/*
 * Opens a context menu when a chosen mouse button is pressed on a view or a widget inside it. An
 * application-wide filter narrows events by type, target and button, then passes the press's
 * global position to the controller. The catcher is the view's child, so it goes when the view
 * does.
 */
#include "MoreUI/ContextMenu/ContextMenuCustClickCatcher.h"

#include "MoreUI/ContextMenu/ContextMenuCustController.h"

#include <QApplication>
#include <QMouseEvent>

namespace MoreUI {

ContextMenuCustClickCatcher::ContextMenuCustClickCatcher(
    QWidget *view, ContextMenuCustTrigger trigger, ContextMenuCustContent content)
    : QObject(view)
    , m_view(view)
    , m_trigger(trigger)
    , m_content(std::move(content))
    , m_controller(new ContextMenuCustController(this))
{
    // Presses go to the deepest widget under the pointer, so the view's own
    // filter would miss those on its children.
    qApp->installEventFilter(this);
}

bool ContextMenuCustClickCatcher::opensOn(Qt::MouseButton button) const
{
    switch (m_trigger) {
    case ContextMenuCustTrigger::leftClick:
        return button == Qt::LeftButton;
    case ContextMenuCustTrigger::rightClick:
        return button == Qt::RightButton;
    case ContextMenuCustTrigger::leftOrRightClick:
        return button == Qt::LeftButton || button == Qt::RightButton;
    }
    return false;
}

bool ContextMenuCustClickCatcher::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonRelease
        && type != QEvent::MouseButtonDblClick)
        return false;
    // The filter also sees events sent to window objects that are not widgets. isAncestorOf stops
    // at window boundaries, so a popup parented to the view does not count as inside it.
    auto *widget = qobject_cast<QWidget *>(watched);
    if (!widget || !m_view || (widget != m_view && !m_view->isAncestorOf(widget)))
        return false;
    auto *mouse = static_cast<QMouseEvent *>(event);
    if (!opensOn(mouse->button()))
        return false;
    if (type == QEvent::MouseButtonPress && m_view->isVisible())
        m_controller->open(m_content, m_view, mouse->globalPosition().toPoint());
    // Matching releases and double clicks are swallowed too, so the view never receives part of a
    // click.
    return true;
}

ContextMenuCustClickCatcher *contextMenuCust(
    QWidget *view, ContextMenuCustTrigger trigger, ContextMenuCustContent menuContent)
{
    return new ContextMenuCustClickCatcher(view, trigger, std::move(menuContent));
}

} // namespace MoreUI
