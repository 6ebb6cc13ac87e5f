/*
 * Watches the whole application's events and turns the key into a context-menu event for the focus
 * widget. The key can arrive twice: first as a ShortcutOverride, accepted to keep shortcuts from
 * taking it, then as the KeyPress that sends the menu event.
 */
#include "MoreUI/Helpers/ContextMenuKey.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QWidget>

namespace MoreUI {

namespace {

bool isContextMenuKey(const QEvent &event)
{
    if (event.type() != QEvent::KeyPress && event.type() != QEvent::ShortcutOverride)
        return false;
    const auto &key = static_cast<const QKeyEvent &>(event);
    // The keypad flag is masked out, while a further modifier such as Ctrl makes the comparison
    // fail.
    return key.key() == Qt::Key_F10 && (key.modifiers() & ~Qt::KeypadModifier) == Qt::ShiftModifier;
}

} // namespace

ContextMenuKey::ContextMenuKey(QObject *application)
    : QObject(application)
{
    qApp->installEventFilter(this);
}

bool ContextMenuKey::eventFilter(QObject *watched, QEvent *event)
{
    if (!isContextMenuKey(*event) || watched != QApplication::focusWidget())
        return false;
    event->accept();
    if (event->type() == QEvent::ShortcutOverride)
        return true; // the key is this one's, before any shortcut
    auto *focus = static_cast<QWidget *>(watched);
    // The key is still consumed here, so holding it down sends one menu event, not a stream.
    if (!focus->isEnabled() || static_cast<QKeyEvent *>(event)->isAutoRepeat())
        return true;
    // Where the menu key points the event: the control's text cursor, or its middle.
    const QPoint at = focus->inputMethodQuery(Qt::ImCursorRectangle).toRect().center();
    QContextMenuEvent menu(QContextMenuEvent::Keyboard, at, focus->mapToGlobal(at),
        static_cast<QKeyEvent *>(event)->modifiers());
    QApplication::sendEvent(focus, &menu);
    return true;
}

} // namespace MoreUI
