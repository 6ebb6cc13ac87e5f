#pragma once

#include "Tavelune/MainWindow/MainWindowController.h"

#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QTimer>

#include <functional>
#include <memory>

class QWidget;

namespace Tavelune {

class AppPanel;
class CardWindow;
class MenubarIconController;
class Stats;

// The application delegate: runs the ordered launch, owns the main panel and
// its controller, answers activation and reopen requests, and runs the quit
// path. Other code reaches it through shared(), set as the first launch step.
// Windows are built on first use and kept for the life of the process.
// Main thread.
class AppDelegate : public QObject
{
    Q_OBJECT
public:
    // What the launch reads time and the machine's state from; empty members
    // mean the system's own.
    struct Environment
    {
        std::function<QDateTime()> now;
        std::function<double()> uptimeSeconds;
        std::function<bool()> isRunningUnitTests;
        // Runs `work` on the main queue after `seconds`.
        std::function<void(double seconds, std::function<void()> work)> performOnMainAfter;
    };

    // Dock reopen requests this soon after start do nothing.
    static constexpr double reopenGuardSeconds = 6.0;

    AppDelegate();
    explicit AppDelegate(Environment environment);
    ~AppDelegate() override;

    static AppDelegate *shared();
    static void setShared(AppDelegate *delegate);

    QDateTime appStartTime() const { return m_appStartTime; }
    QWidget *mainWnd() const;
    bool pendingWhatsNewCheck() const { return m_pendingWhatsNewCheck; }
    virtual MainWindowController &mainWindowController();
    MenubarIconController &menubarIcon();

    // --- the application's life
    void applicationWillFinishLaunching();
    void launch();
    void applicationDidBecomeActive();
    // A reopen request: after the first reopenGuardSeconds, what a second launch
    // does; always false.
    bool applicationShouldHandleReopen();
    // A second launch of the program, which is always the user asking for the
    // panel: brings it to the user at once, never hides it.
    void applicationRelaunched();
    // Releases the sleep hold, writes the panel's place and the settings, keeps or
    // closes the running session and waits for the statistics writes. Once only.
    void applicationShouldTerminate();

    // --- windows
    // Builds the main panel on first use, then shows (true) or hides (false) it.
    virtual void showMainPanel(bool show);
    virtual void showNotificationPanel();
    // The first-run onboarding card at `initialPage`; an open card gets the new content in place.
    void showPrelude(int initialPage);
    // Closes the onboarding card; it is let go on the next turn of the main queue.
    void closePrelude();
    QWidget *preludeWindow() const;
    // The About window, built on first use and kept; shown and raised.
    void showAboutWindow();
    QWidget *aboutWindow() const;
    void observeScreenChanges();
    bool hasScreenRelayoutPending() const { return m_screenRelayoutTimer.isActive(); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void bindWindowBackgroundToTheme();
    void didBecomeActiveWork();
    void buildMainPanel();
    void placeAtDefault(QWidget &panel);
    void scheduleScreenRelayout();
    void relayoutAfterScreenChange();
    QDateTime now() const { return m_env.now(); }

    Environment m_env;
    QDateTime m_appStartTime;
    QPointer<AppPanel> m_mainWnd;
    QPointer<AppPanel> m_notifWnd;
    QPointer<CardWindow> m_preludeWnd;
    QPointer<QWidget> m_aboutWnd;
    std::unique_ptr<MainWindowController> m_mainWindowController;
    std::unique_ptr<MenubarIconController> m_menubarIcon;
    std::shared_ptr<void> m_themeSubscription;
    bool m_pendingWhatsNewCheck = false;
    bool m_terminated = false;
    bool m_defaultPlaceQueued = false; // a centring at the panel's final size is on its way
    QTimer m_screenRelayoutTimer;
};

} // namespace Tavelune
