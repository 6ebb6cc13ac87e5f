/*
 * Tracks one window through event filters and lets it go when it closes or is destroyed. attach()
 * puts a filter on the window and, for slots that close on Escape, another on the application.
 * Close events and Escape presses are both settled on a later turn of the event loop, and the
 * paths meet in detach(), which removes the filters and runs the close handler.
 */
#include "Tavelune/MainWindow/SingletonWindow.h"

#include "MoreUI/Helpers/AccessibleRole.h"
#include "MoreUI/Helpers/CloseShortcut.h"

#include <QApplication>
#include <QKeyEvent>

namespace Tavelune {

SingletonWindow::SingletonWindow(const QString &name, bool closesOnEscape)
    : m_name(name)
    , m_closesOnEscape(closesOnEscape)
{ }

SingletonWindow::~SingletonWindow()
{
    if (m_escapeMonitor && QCoreApplication::instance())
        QCoreApplication::instance()->removeEventFilter(this);
    if (m_window)
        m_window->removeEventFilter(this);
}

void SingletonWindow::attach(QWidget *window, std::function<void()> onClose)
{
    // Runs the old handler before the new one is stored, so the new one cannot overwrite it unrun.
    if (m_window)
        detach();
    m_window = window;
    m_onClose = std::move(onClose);
    // Read as a window frame named by its title, whatever kind of widget it is.
    MoreUI::setAccessibleRole(*window, QAccessible::Window);
    MoreUI::addCloseShortcut(*window);
    window->installEventFilter(this);
    m_destroyed = connect(window, &QObject::destroyed, this, &SingletonWindow::detach);
    if (m_closesOnEscape) {
        // The application's own key presses, before they reach any window.
        QCoreApplication::instance()->installEventFilter(this);
        m_escapeMonitor = true;
    }
}

void SingletonWindow::detach()
{
    if (!m_window && !m_onClose)
        return;
    if (std::exchange(m_escapeMonitor, false))
        QCoreApplication::instance()->removeEventFilter(this);
    // Already null when destroyed() led here, because QPointer clears before that signal.
    if (m_window)
        m_window->removeEventFilter(this);
    disconnect(m_destroyed);
    m_window = nullptr;
    // The handler is taken out before it runs, so a nested detach() cannot run it twice, and it
    // may attach a new window.
    if (const std::function<void()> handler = std::exchange(m_onClose, nullptr))
        handler();
}

bool SingletonWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_window && event->type() == QEvent::Close) {
        windowWillClose();
        return false;
    }
    if (m_escapeMonitor && event->type() == QEvent::KeyPress && watched->isWidgetType()) {
        const auto *key = static_cast<QKeyEvent *>(event);
        // A popup of the window (a menu, a popover) takes its own Escape.
        if (key->key() == Qt::Key_Escape && m_window && QApplication::activeWindow() == m_window
            && static_cast<QWidget *>(watched)->window() == m_window) {
            // Closing may delete the window or this slot, so both are held weakly; queuing lets
            // the key event finish first.
            const QPointer<SingletonWindow> weak(this);
            const QPointer<QWidget> window = m_window;
            QMetaObject::invokeMethod(
                this,
                [weak, window] {
                    if (window)
                        window->close();
                    if (weak)
                        weak->detach();
                },
                Qt::QueuedConnection);
            return true;
        }
    }
    return false;
}

void SingletonWindow::windowWillClose()
{
    // A window whose close is refused stays attached.
    const QPointer<QWidget> window = m_window;
    // The close event comes before the window hides, so only a later check can tell an accepted
    // close from a refused one.
    QMetaObject::invokeMethod(
        this,
        [this, window] {
            if (window && window == m_window && !window->isVisible())
                detach();
        },
        Qt::QueuedConnection);
}

bool SingletonWindow::raiseExisting()
{
    if (!m_window)
        return false;
    m_window->raise();
    m_window->activateWindow();
    return true;
}

} // namespace Tavelune
