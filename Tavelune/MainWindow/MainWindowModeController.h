#pragma once

#include "Tavelune/MainWindow/FullScreenState.h"
#include "Tavelune/MainWindow/MainWindowMode.h"
#include "Tavelune/Timer/Ports/SharedPort.h"

#include "Vodoziriru/Flow/ObservableObject.h"

#include <QPointer>
#include <QTimer>
#include <QWindow>

#include <functional>

class QWidget;

namespace Tavelune {

// Decides the main window's mode from the user's keep-on-top switch and the
// alarm, and applies the matching level and desktop behaviour. Over another
// application's full-screen window the normal panel follows the user to the
// current desktop, and it gets out of the way 0.3 s after the user turned to
// that application. Main thread.
class MainWindowModeController : public Vodoziriru::ObservableObject
{
    Q_OBJECT
public:
    // The level and behaviour a mode gives a window.
    struct Target
    {
        int behavior = 0;
        int level = 0;
        bool operator==(const Target &) const = default;
    };

    static constexpr int pendingHideDelayMs = 300;

    MainWindowModeController();

    static MainWindowModeController &shared() { return SharedPort<MainWindowModeController>::get(); }
    static void setShared(std::shared_ptr<MainWindowModeController> controller)
    {
        SharedPort<MainWindowModeController>::set(std::move(controller));
    }

    bool isPinned() const { return m_isPinned; }
    // Stores a change in the settings and re-applies the mode.
    void setIsPinned(bool pinned);
    bool isAlarmActive() const { return m_isAlarmActive; }
    void setIsAlarmActive(bool active);
    MainWindowMode mode() const;

    static Target target(MainWindowMode mode, bool visible, bool fullScreen);
    void apply(QWidget &window);
    // Cancels a pending hide and applies the mode to the main window, if there is one.
    virtual void applyToMainWindow();

    // Whether another application is full screen around the window; replaceable for tests.
    std::function<FullScreenState(const QWidget &)> probe;

    bool hasPendingHide() const { return m_pendingHide.isActive(); }

    // The reactions to the main window's key changes and to a desktop switch.
    void keyWindowChanged(QWidget &window, bool becameKey);
    void checkAfterResignKey(QWidget &window);
    void activeSpaceChanged();

private:
    void isPinnedDidChange(bool old);
    void schedulePendingHide(QWidget &window);
    void cancelPendingHide();
    void hideIfCoveredByFullScreen(QWidget &window);
    void focusWindowChanged(QWindow *focus);
    static QWidget *mainWindow();
    static int visibleChildWindowCount(const QWidget &window);

    bool m_isPinned = false;
    bool m_isAlarmActive = false;
    QTimer m_pendingHide;
    QPointer<QWidget> m_pendingHideWindow;
    QPointer<QWindow> m_focusWindow;
};

} // namespace Tavelune
