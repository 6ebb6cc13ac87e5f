#pragma once

#include "MoreUI/ContextMenu/ContextMenuCustContainer.h"

#include <QPointer>

namespace MoreUI {

class ContextMenuCustController;

// The mouse button that opens a view's context menu.
enum class ContextMenuCustTrigger { leftClick = 0, rightClick = 1, leftOrRightClick = 2 };

// Catches the presses of the trigger button on a view and on everything
// inside it, and opens the view's menu with its top-left at the pointer.
// Those presses and their releases go no further; every other event (the
// other button, hovering, scrolling, keys) reaches the view as before. A
// view that is not shown opens nothing. It lives as long as the view.
class ContextMenuCustClickCatcher final : public QObject
{
    Q_OBJECT
public:
    ContextMenuCustClickCatcher(
        QWidget *view, ContextMenuCustTrigger trigger, ContextMenuCustContent content);

    ContextMenuCustController *controller() const { return m_controller; }
    ContextMenuCustTrigger trigger() const { return m_trigger; }
    // What each menu shows, built when it opens.
    const ContextMenuCustContent &menuContent() const { return m_content; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool opensOn(Qt::MouseButton button) const;

    QPointer<QWidget> m_view;
    ContextMenuCustTrigger m_trigger;
    ContextMenuCustContent m_content;
    ContextMenuCustController *m_controller;
};

// Gives `view` a context menu opened by `trigger`.
ContextMenuCustClickCatcher *contextMenuCust(
    QWidget *view, ContextMenuCustTrigger trigger, ContextMenuCustContent menuContent);

} // namespace MoreUI
