#pragma once

#include "Tavelune/MainWindow/WindowInfo.h"

#include <QAbstractNativeEventFilter>
#include <QObject>

#include <optional>
#include <vector>

class QWindow;

namespace Tavelune {

// The desktop facts the main window needs from an X11 window manager, read and
// set through the EWMH properties: desktops (virtual workspaces), the window
// list and the active window. Without an X server (offscreen, Wayland) every
// query answers as a single-desktop system with no other windows would.
// Main thread.
class X11Desktop final : public QObject, public QAbstractNativeEventFilter
{
    Q_OBJECT
public:
    static X11Desktop &shared();

    // _NET_WM_DESKTOP's value for "every desktop".
    static constexpr quint32 allDesktops = 0xFFFFFFFF;

    bool isAvailable() const { return m_available; }

    std::optional<quint32> currentDesktop() const;
    std::optional<quint32> desktopOf(const QWindow *window) const;
    // True without a desktop to tell, and for a window on every desktop.
    bool isOnCurrentDesktop(const QWindow *window) const;
    void setDesktop(const QWindow *window, quint32 desktop) const;
    void moveToCurrentDesktop(const QWindow *window) const;
    // Keeps the window out of the task bar (and the pager), or lets it in again.
    void setSkipTaskbar(const QWindow *window, bool skip) const;
    bool skipsTaskbar(const QWindow *window) const;
    // Asks the window manager to stop a move of `window` it was asked to make
    // (one it may start only after the button that asked for it is up).
    void cancelMove(const QWindow *window) const;
    // Where the X server has the top-left of `window` now (Qt coordinates),
    // which Qt learns only some time after a window manager's move.
    std::optional<QPoint> topLeftOnServer(const QWindow *window) const;
    // The managed windows on screen, front to back, with their owner and place.
    std::vector<WindowInfo> windowList() const;

    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *result) override;

Q_SIGNALS:
    // The user switched to another desktop.
    void currentDesktopChanged();

private:
    X11Desktop();

    bool m_available = false;
    quint32 m_currentDesktopAtom = 0;
};

} // namespace Tavelune
