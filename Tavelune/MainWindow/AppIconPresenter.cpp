/*
 * Turns the stored settings, the tray host's presence and the timer's latest figures into a plan,
 * and brings the tray item and the task-bar entry in line with it. Changes of settings or host
 * lead to refresh(), which applies a plan only when it differs from the last one and then draws
 * the countdown. The location arrives through the main queue, and until it does refresh() has no
 * effect. The figures last drawn are remembered for each icon and forgotten when that icon is
 * reset, which forces a new drawing.
 */
#include "Tavelune/MainWindow/AppIconPresenter.h"

#include "Tavelune/MainWindow/X11Desktop.h"
#include "Tavelune/Shell/AppDelegate.h"
#include "Tavelune/Shell/MenubarIconController.h"
#include "Tavelune/Shell/TrayHostWatcher.h"
#include "Tavelune/Timer/ConfigFile.h"
#include "Tavelune/Timer/MainViewModel.h"

#include "Platform/DispatchQueue.h"
#include "Vodoziriru/Flow/LaunchGate.h"

#include <QEvent>
#include <QGuiApplication>
#include <QSystemTrayIcon>
#include <QWidget>

namespace Tavelune {

namespace {

// Fills in only the callbacks the caller left empty. The defaults look up the shared objects at
// each call, so constructing a presenter does not touch them.
AppIconPresenter::Environment withSystemDefaults(AppIconPresenter::Environment env)
{
    if (!env.trayAvailable)
        env.trayAvailable = [] { return TrayHostWatcher::shared().isRunning(); };
    if (!env.countdownLength)
        env.countdownLength = [] { return MainViewModel::shared().cdTimer().countDownBase(); };
    return env;
}

// 3 minutes and 7 seconds give 03'07.
QString countdownText(const TimeWrapper &time)
{
    // The panel's own form of the countdown: minutes, a tick, seconds.
    return QStringLiteral("%1'%2").arg(time.mins, 2, 10, QLatin1Char('0')).arg(time.sec, 2, 10, QLatin1Char('0'));
}

// Null while there is no delegate or it has no main window, so callers have to test the result.
QWidget *mainPanel()
{
    AppDelegate *delegate = AppDelegate::shared();
    return delegate ? delegate->mainWnd() : nullptr;
}

} // namespace

AppIconPresenter::AppIconPresenter()
    : AppIconPresenter(Environment())
{ }

// The cache and the launcher read m_env, which works because m_env is declared, and so
// initialised, before them.
AppIconPresenter::AppIconPresenter(Environment environment)
    : m_env(withSystemDefaults(std::move(environment)))
    , m_cache(m_env.dockBase)
    , m_launcher(m_env.bus)
{ }

AppIconPresenter::~AppIconPresenter() = default;

QIcon AppIconPresenter::applicationIcon()
{
    return QIcon(QStringLiteral(":/assets/appicon26.svg"));
}

QIcon AppIconPresenter::runningApplicationIcon()
{
    const QIcon running = QGuiApplication::windowIcon();
    return running.isNull() ? applicationIcon() : running;
}

void AppIconPresenter::start()
{
    // exchange() sets the flag and returns its old value, so a second call leaves before it could
    // double the connections and subscriptions.
    if (std::exchange(m_isStarted, true))
        return;
    // Drawn at every size the window manager takes, the icon would hold up
    // the panel's first paint: the windows get it once the panel is on screen.
    Vodoziriru::Flow::LaunchGate::whenOpen([] { QGuiApplication::setWindowIcon(applicationIcon()); });
    scheduleRefresh(ConfigFile::stored().appIconLocation);
    // A host that comes or goes moves the countdown between the tray and the task bar.
    connect(&TrayHostWatcher::shared(), &TrayHostWatcher::runningChanged, this, [this] { refresh(); });
    const auto signal = ConfigFile::document()->contentSignal();
    const auto main = Platform::DispatchQueue::main();
    // Each subscription hands over the current value at once.
    m_subscriptions = {
        signal->map([](const ConfigFile &config) { return config.appIconLocation; })
            ->distinct()
            ->onUpdate(this, main,
                [](AppIconPresenter &self, AppIconLocation location) { self.scheduleRefresh(location); }),
        signal->map([](const ConfigFile &config) { return config.proDynamicIconMenubar; })
            ->distinct()
            ->onUpdate(this, main, [](AppIconPresenter &self, bool) { self.refresh(); }),
        signal->map([](const ConfigFile &config) { return config.proDynamicIconDock; })
            ->distinct()
            ->onUpdate(this, main, [](AppIconPresenter &self, bool) { self.refresh(); }),
    };
}

void AppIconPresenter::scheduleRefresh(AppIconLocation location)
{
    // The queued block can outlive the presenter; the weak pointer turns it into a no-op then.
    const QPointer<AppIconPresenter> weak(this);
    Platform::DispatchQueue::main()->async([weak, location] {
        if (!weak || !weak->m_isStarted)
            return;
        weak->m_location = location;
        weak->refresh();
    });
}

void AppIconPresenter::refresh()
{
    if (!m_isStarted || !m_location || !AppDelegate::shared())
        return;
    const IconPlan plan = makePlan(*m_location);
    // m_applied is replaced only after apply(), which needs the old plan to see what has to be
    // undone. The countdown is rendered even under an unchanged plan, because the figures move on
    // while the plan stays the same.
    if (!m_applied || *m_applied != plan) {
        apply(plan, m_applied);
        m_applied = plan;
    }
    renderCountdown(plan);
}

IconPlan AppIconPresenter::makePlan(AppIconLocation location) const
{
    const ConfigFile config = ConfigFile::stored();
    // Without a time both countdown flags are false, so clearing the time and refreshing makes
    // apply() bring the static icons back.
    const bool timeKnown = m_time.has_value();
    const bool trayCountdown = config.proDynamicIconMenubar && timeKnown;
    const bool taskbarCountdown = config.proDynamicIconDock && timeKnown;
    switch (location) {
    case AppIconLocation::tray:
        // Without a tray host the tray item cannot be seen: keep the task-bar entry.
        if (!m_env.trayAvailable())
            return { true, true, trayCountdown, taskbarCountdown };
        // The values stand for tray item, task-bar entry, tray countdown and task-bar countdown,
        // in that order.
        return { true, false, trayCountdown, false };
    case AppIconLocation::dock:
        return { false, true, false, taskbarCountdown };
    case AppIconLocation::trayAndDock:
        break;
    }
    return { true, true, trayCountdown, taskbarCountdown };
}

void AppIconPresenter::apply(const IconPlan &plan, const std::optional<IconPlan> &previous)
{
    MenubarIconController &tray = AppDelegate::shared()->menubarIcon();
    // Countdowns that end are cleared first, while the tray item they were drawn on is still
    // installed; on the first plan there is nothing to undo.
    if (previous) {
        if (previous->menubarCountdown && !plan.menubarCountdown && tray.menuBarIcon()) {
            tray.menuBarIcon()->setIcon(MenubarIconController::staticImage());
            tray.menuBarIcon()->setToolTip(QStringLiteral("Tavelune"));
            m_trayShows.reset();
        }
        if (previous->dockCountdown && !plan.dockCountdown) {
            setTaskbarIcon(applicationIcon());
            m_launcher.update({});
            m_taskbarShows.reset();
        }
    }
    if (!previous || previous->dockTile != plan.dockTile)
        showTaskbarEntry(plan.dockTile);
    if (!previous || previous->menubarItem != plan.menubarItem) {
        if (plan.menubarItem)
            tray.install(m_env.trayAvailable);
        else
            tray.drop();
        // An item just installed has no countdown on it yet. Forgetting the figures makes
        // renderCountdown() draw them even if they have not changed.
        m_trayShows.reset();
    }
}

void AppIconPresenter::renderCountdown(const IconPlan &plan)
{
    if (!m_time)
        return;
    const TimeWrapper time = *m_time;
    QSystemTrayIcon *item = AppDelegate::shared()->menubarIcon().menuBarIcon();
    // An empty m_trayShows is unequal to any time, so a reset always leads to a new drawing.
    if (plan.menubarCountdown && item && m_trayShows != time) {
        const QImage image = m_cache.menubarImage(time);
        // A failed drawing keeps the last good image.
        if (!image.isNull()) {
            item->setIcon(QIcon(QPixmap::fromImage(image)));
            item->setToolTip(countdownText(time));
            // Recorded only after a successful drawing, so a failed one is tried again at the next
            // refresh with the same figures.
            m_trayShows = time;
        }
    }
    if (plan.dockCountdown && m_taskbarShows != time) {
        const QImage image = m_cache.dockImage(time);
        if (!image.isNull()) {
            setTaskbarIcon(QIcon(QPixmap::fromImage(image)));
            const double length = m_env.countdownLength();
            // With a length of 1500 s and 20 minutes left, this is 1200 and the progress 1 - 1200
            // / 1500 = 0.2. The clamp covers a remaining time longer than the length; an expired
            // timer or a zero length gets no progress, which also avoids dividing by zero.
            const double left = time.mins * 60.0 + time.sec;
            LauncherEntry::Badge badge;
            badge.urgent = time.timeExpired;
            badge.count = time.mins;
            if (!time.timeExpired && length > 0)
                badge.progress = std::clamp(1.0 - left / length, 0.0, 1.0);
            m_launcher.update(badge);
            m_taskbarShows = time;
        }
    }
}

void AppIconPresenter::setTaskbarIcon(const QIcon &icon)
{
    if (QWidget *panel = mainPanel())
        panel->setWindowIcon(icon);
}

void AppIconPresenter::showTaskbarEntry(bool shown)
{
    QWidget *panel = mainPanel();
    if (!panel)
        return;
    // Kept even when the panel has no native window yet: eventFilter() then applies it at the next
    // show.
    m_skipsTaskbar = !shown;
    if (m_watchedPanel != panel) {
        // The window manager forgets the state whenever the panel is hidden: set it at each show.
        panel->installEventFilter(this);
        m_watchedPanel = panel;
    }
    if (panel->windowHandle())
        X11Desktop::shared().setSkipTaskbar(panel->windowHandle(), !shown);
}

bool AppIconPresenter::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_watchedPanel && event->type() == QEvent::Show && m_watchedPanel->windowHandle())
        X11Desktop::shared().setSkipTaskbar(m_watchedPanel->windowHandle(), m_skipsTaskbar);
    // The filter only observes, so the panel still receives its event.
    return false;
}

} // namespace Tavelune
