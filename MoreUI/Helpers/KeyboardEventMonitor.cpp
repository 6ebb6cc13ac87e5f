/*
 * Runs a key handler for one window while a view in it is visible. The window accessor and the
 * view's show and hide events together switch the interceptor on and off.
 */
#include "MoreUI/Helpers/KeyboardEventMonitor.h"

#include "MoreUI/Helpers/WindowAccessor.h"

#include <QEvent>
#include <QWidget>

namespace MoreUI {

KeyboardEventMonitor::KeyboardEventMonitor(QWidget *view, quint32 eventMask, Handler handler)
    : QObject(view)
    , m_view(view)
    , m_handler(std::move(handler))
    , m_interceptor(eventMask, [this](const KeyboardEvent &event, QWidget *) {
        // Without the null test, an event with no window would match a still unknown window and
        // reach the handler.
        if (!m_window || event.window != m_window)
            return false;
        return m_handler(event);
    })
{
    view->installEventFilter(this);
    wndAccessor(view, [this](QWidget *window) {
        m_window = window;
        // Removed first, so that a null window or a hidden view leaves it off.
        m_interceptor.remove();
        install();
    });
}

void KeyboardEventMonitor::install()
{
    if (m_window && m_view && m_view->isVisible())
        m_interceptor.install();
}

bool KeyboardEventMonitor::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_view) {
        if (event->type() == QEvent::Show)
            install();
        else if (event->type() == QEvent::Hide)
            m_interceptor.remove();
    }
    return false;
}

KeyboardEventMonitor *onKeyboardEvent(QWidget *view, quint32 eventMask, KeyboardEventMonitor::Handler handler)
{
    return new KeyboardEventMonitor(view, eventMask, std::move(handler));
}

} // namespace MoreUI
