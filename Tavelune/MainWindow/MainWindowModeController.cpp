/*
 * Derives the main window's mode from the pin and alarm flags, turns it into a desktop behaviour
 * and a stacking level, and writes these to the window where they differ. Focus changes and
 * desktop switches arrive as signals and adjust only a window in normal mode. When the panel loses
 * the focus, a queued check may start the pending-hide timer, whose timeout tests everything again
 * before hiding. The timer and its window pointer are set and cleared together, and regaining the
 * focus, switching desktops or re-applying the mode cancels them.
 */
#include "Tavelune/MainWindow/MainWindowModeController.h"

#include "Tavelune/MainWindow/FullScreenProbe.h"
#include "Tavelune/MainWindow/WindowSpaces.h"
#include "Tavelune/MainWindow/X11Desktop.h"
#include "Tavelune/Shell/AppDelegate.h"
#include "Tavelune/Timer/ConfigFile.h"

#include <QGuiApplication>
#include <QWidget>

namespace Tavelune {

MainWindowModeController::MainWindowModeController()
    : probe(&FullScreenProbe::fullScreenState)
    , m_isPinned(ConfigFile::stored().wndPinnedOnTop)
{
    m_pendingHide.setSingleShot(true);
    m_pendingHide.setInterval(pendingHideDelayMs);
    connect(&m_pendingHide, &QTimer::timeout, this, [this] {
        // The pointer is emptied before the hide runs, and it reads null if the window was
        // destroyed during the delay.
        if (QWidget *window = std::exchange(m_pendingHideWindow, nullptr))
            hideIfCoveredByFullScreen(*window);
    });
    // Without a GUI application object the focus and desktop signals stay unconnected, and the
    // mode logic still works when called directly.
    if (auto *app = qobject_cast<QGuiApplication *>(QCoreApplication::instance())) {
        m_focusWindow = QGuiApplication::focusWindow();
        connect(app, &QGuiApplication::focusWindowChanged, this, &MainWindowModeController::focusWindowChanged);
        connect(&X11Desktop::shared(), &X11Desktop::currentDesktopChanged, this,
            &MainWindowModeController::activeSpaceChanged);
    }
}

MainWindowMode MainWindowModeController::mode() const
{
    // The alarm outranks the pin without altering it, so a pinned window is pinned again once the
    // alarm flag is cleared.
    if (m_isAlarmActive)
        return MainWindowMode::alarm;
    return m_isPinned ? MainWindowMode::pinned : MainWindowMode::normal;
}

void MainWindowModeController::setIsPinned(bool pinned)
{
    // The member already holds the new value when observers are told, so one that reads isPinned()
    // in response sees the new state.
    const bool old = std::exchange(m_isPinned, pinned);
    if (old != pinned)
        sendObjectWillChange();
    isPinnedDidChange(old);
}

void MainWindowModeController::isPinnedDidChange(bool old)
{
    if (old == m_isPinned)
        return;
    ConfigFile::setField(&ConfigFile::wndPinnedOnTop, m_isPinned);
    applyToMainWindow();
}

void MainWindowModeController::setIsAlarmActive(bool active)
{
    // Unlike the pin, this neither stores nor applies anything: the caller follows it with
    // applyToMainWindow(), as surfaceForAlarm() does.
    if (std::exchange(m_isAlarmActive, active) != active)
        sendObjectWillChange();
}

// For example, normal, visible and full screen gives the move-to-active-space behaviour at the
// normal level, while the same call with visible false gives managed. Pinned and alarm ignore both
// flags.
MainWindowModeController::Target MainWindowModeController::target(MainWindowMode mode, bool visible, bool fullScreen)
{
    if (mode != MainWindowMode::normal)
        return { WindowSpaces::canJoinAllSpaces | WindowSpaces::fullScreenAuxiliary, WindowSpaces::floatingLevel };
    if (visible && fullScreen)
        return { WindowSpaces::moveToActiveSpace | WindowSpaces::fullScreenAuxiliary, WindowSpaces::normalLevel };
    return { WindowSpaces::managed, WindowSpaces::normalLevel };
}

void MainWindowModeController::apply(QWidget &window)
{
    const MainWindowMode current = mode();
    const bool visible = WindowSpaces::isVisible(window);
    // The probe is asked only where its answer decides.
    const bool fullScreen = current == MainWindowMode::normal && visible && probe(window).fullScreen;
    const Target wanted = target(current, visible, fullScreen);
    if (WindowSpaces::collectionBehavior(window) != wanted.behavior)
        WindowSpaces::setCollectionBehavior(window, wanted.behavior);
    if (WindowSpaces::level(window) != wanted.level) {
        WindowSpaces::setLevel(window, wanted.level);
        // A key window is ordered front again after its level changed; one without the focus is
        // not pulled over the window the user is working in.
        if (visible && WindowSpaces::isKey(window))
            WindowSpaces::orderFrontRegardless(window);
    }
}

QWidget *MainWindowModeController::mainWindow()
{
    AppDelegate *delegate = AppDelegate::shared();
    return delegate ? delegate->mainWnd() : nullptr;
}

void MainWindowModeController::applyToMainWindow()
{
    QWidget *window = mainWindow();
    if (!window)
        return;
    cancelPendingHide();
    apply(*window);
}

void MainWindowModeController::cancelPendingHide()
{
    m_pendingHide.stop();
    m_pendingHideWindow = nullptr;
}

void MainWindowModeController::focusWindowChanged(QWindow *focus)
{
    // The stored focus is updated before the early return, so the next change compares against the
    // right window even if the main window did not exist this time.
    const QPointer<QWindow> previous = std::exchange(m_focusWindow, focus);
    QWidget *window = mainWindow();
    if (!window || !window->windowHandle())
        return;
    if (previous == window->windowHandle() && focus != previous)
        keyWindowChanged(*window, false);
    if (focus == window->windowHandle() && focus != previous)
        keyWindowChanged(*window, true);
}

void MainWindowModeController::keyWindowChanged(QWidget &window, bool becameKey)
{
    if (becameKey) {
        cancelPendingHide();
        // A panel that had joined a full-screen desktop becomes an ordinary managed window again
        // once it has the focus on the active desktop with nothing full screen there.
        if (mode() == MainWindowMode::normal && WindowSpaces::isVisible(window)
            && WindowSpaces::collectionBehavior(window) != WindowSpaces::managed) {
            const FullScreenState state = probe(window);
            if (state.onActiveSpace && !state.fullScreen)
                WindowSpaces::setCollectionBehavior(window, WindowSpaces::managed);
        }
        return;
    }
    if (mode() != MainWindowMode::normal)
        return;
    const QPointer<QWidget> weakWindow(&window);
    const QPointer<MainWindowModeController> weak(this);
    // The check waits for the event loop, giving the focus time to land on another of the
    // program's windows. Both pointers are guarded because either object may be gone by then.
    QMetaObject::invokeMethod(this, [weak, weakWindow] {
        if (weak && weakWindow)
            weak->checkAfterResignKey(*weakWindow);
    }, Qt::QueuedConnection);
}

int MainWindowModeController::visibleChildWindowCount(const QWidget &window)
{
    int count = 0;
    // Counts direct children that are windows of their own, such as an open dialog; embedded child
    // widgets are left out.
    for (const QObject *child : window.children()) {
        const auto *widget = qobject_cast<const QWidget *>(child);
        if (widget && widget->isWindow() && widget->isVisible())
            ++count;
    }
    return count;
}

void MainWindowModeController::checkAfterResignKey(QWidget &window)
{
    if (mode() != MainWindowMode::normal || !WindowSpaces::isVisible(window))
        return;
    // A focus window here belongs to this program, so the user has not turned to another
    // application and the panel stays.
    if (QGuiApplication::focusWindow() || visibleChildWindowCount(window) > 0) {
        cancelPendingHide();
        return;
    }
    if (probe(window).fullScreen)
        schedulePendingHide(window);
    else
        cancelPendingHide();
}

void MainWindowModeController::schedulePendingHide(QWidget &window)
{
    // Cancelling comes first because it also clears the window pointer, which is set on the next
    // line.
    cancelPendingHide();
    m_pendingHideWindow = &window;
    m_pendingHide.start();
}

void MainWindowModeController::hideIfCoveredByFullScreen(QWidget &window)
{
    if (visibleChildWindowCount(window) > 0)
        return;
    if (mode() != MainWindowMode::normal || !WindowSpaces::isVisible(window) || WindowSpaces::isKey(window)
        || QGuiApplication::focusWindow())
        return;
    // Hiding asks for more than scheduling did: the full-screen state must also be on the active
    // desktop and listed.
    const FullScreenState state = probe(window);
    if (state.fullScreen && state.onActiveSpace && state.listed) {
        if (AppDelegate *delegate = AppDelegate::shared())
            delegate->mainWindowController().hideMainWindow();
    }
}

void MainWindowModeController::activeSpaceChanged()
{
    cancelPendingHide();
    const QPointer<MainWindowModeController> weak(this);
    // The window's state is read from the event loop, after the handlers of the desktop switch
    // have run.
    QMetaObject::invokeMethod(this, [weak] {
        QWidget *window = weak ? mainWindow() : nullptr;
        if (!window)
            return;
        MainWindowModeController &self = *weak;
        const bool normal = self.mode() == MainWindowMode::normal;
        if (WindowSpaces::isOnActiveSpace(*window)) {
            if (normal && WindowSpaces::isVisible(*window)
                && WindowSpaces::collectionBehavior(*window) != WindowSpaces::managed) {
                const FullScreenState state = self.probe(*window);
                if (state.onActiveSpace && !state.fullScreen)
                    WindowSpaces::setCollectionBehavior(*window, WindowSpaces::managed);
            }
            return;
        }
        // The window stayed behind on the desktop the user left.
        if (!normal || !window->isVisible()
            || WindowSpaces::collectionBehavior(*window) != WindowSpaces::managed)
            return;
        const FullScreenState state = self.probe(*window);
        // With fullScreen true and onActiveSpace false the window is sent to the back; with
        // fullScreen, onActiveSpace and listed all true it is left as it is.
        if (!(state.onActiveSpace && state.listed) && state.fullScreen)
            WindowSpaces::orderBack(*window);
    }, Qt::QueuedConnection);
}

} // namespace Tavelune
