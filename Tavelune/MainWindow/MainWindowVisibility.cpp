/*
 * Keeps one published flag in step with whether the tracked window can be seen. track() moves the
 * event filters and the desktop connection to a new window and takes a first reading; later events
 * and desktop switches lead to updateVisibility(), which asks WindowSpaces afresh.
 */
#include "Tavelune/MainWindow/MainWindowVisibility.h"

#include "Tavelune/MainWindow/WindowSpaces.h"
#include "Tavelune/MainWindow/X11Desktop.h"

#include <QEvent>
#include <QWidget>
#include <QWindow>

namespace Tavelune {

MainWindowVisibility &MainWindowVisibility::shared()
{
    // Kept on the heap and not deleted, so it outlives objects destroyed late at exit.
    static MainWindowVisibility *instance = new MainWindowVisibility;
    return *instance;
}

void MainWindowVisibility::track(QWidget &window)
{
    if (m_window) {
        m_window->removeEventFilter(this);
        if (m_window->windowHandle())
            m_window->windowHandle()->removeEventFilter(this);
    }
    disconnect(m_desktopConnection);
    m_window = &window;
    // Asking for the id creates the native window; without it windowHandle() could be null two
    // lines below.
    window.winId();
    window.installEventFilter(this);
    window.windowHandle()->installEventFilter(this);
    m_desktopConnection = connect(&X11Desktop::shared(), &X11Desktop::currentDesktopChanged, this, [this] {
        if (m_window)
            updateVisibility(*m_window);
    });
    updateVisibility(window);
}

void MainWindowVisibility::updateVisibility(const QWidget &window)
{
    const bool visible = WindowSpaces::isVisible(window);
    if (visible != isVisible())
        isVisible = visible;
}

bool MainWindowVisibility::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::Expose:
    case QEvent::Show:
    case QEvent::Hide:
    case QEvent::WindowStateChange:
        if (m_window && (watched == m_window || watched == m_window->windowHandle())) {
            // The window's own exposure changes after the event is handled.
            QMetaObject::invokeMethod(this, [this] {
                if (m_window)
                    updateVisibility(*m_window);
            }, Qt::QueuedConnection);
        }
        break;
    default:
        break;
    }
    // The filter only watches, so the events still reach the window.
    return false;
}

} // namespace Tavelune
