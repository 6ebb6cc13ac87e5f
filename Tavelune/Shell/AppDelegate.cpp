/*
 * Carries the program from launch to quit. launch() registers the delegate, recovers an abandoned
 * timer session and then either opens the first-run prelude or starts as usual;
 * applicationShouldTerminate() saves what is still running. In between, the main panel is built on
 * first need, shown, hidden and placed, and the prelude, About and notification windows are
 * opened. Placement shares the state of MainWindowPosition: the program's own moves run between
 * beginPlacement() and endPlacement(), while eventFilter() reports the panel's moves. Clock,
 * uptime and delayed work come from m_env, so a caller can replace them.
 */
#include "Tavelune/About/AboutView.h"
#include "Tavelune/MainWindow/AppIconPresenter.h"
#include "Tavelune/Shell/AppDelegate.h"

#include "Tavelune/MainWindow/MainView.h"
#include "Tavelune/MainWindow/MainWindowModeController.h"
#include "Tavelune/MainWindow/MainWindowPosition.h"
#include "Tavelune/MainWindow/PanelFocusReturn.h"
#include "Tavelune/MainWindow/MainWindowVisibility.h"
#include "Tavelune/MainWindow/NotificationView.h"
#include "Tavelune/MainWindow/ScreenCoordinates.h"
#include "Tavelune/MainWindow/ThemeManager.h"
#include "Tavelune/MainWindow/WindowKind.h"
#include "Tavelune/MainWindow/WindowSpaces.h"
#include "Tavelune/Onboarding/CardWindow.h"
#include "Tavelune/Onboarding/PreludeView.h"
#include "Tavelune/Shell/AppCommands.h"
#include "Tavelune/Shell/AppPanel.h"
#include "Tavelune/Shell/CenterWindow.h"
#include "Tavelune/Shell/GlobalShortcuts.h"
#include "Tavelune/Shell/MenubarIconController.h"
#include "Tavelune/Shell/Ports/AnalyticsService.h"
#include "Tavelune/Shell/Ports/PerfSampler.h"
#include "Tavelune/Shell/Ports/WhatsNewCoordinator.h"
#include "Tavelune/Stats/Stats.h"
#include "Tavelune/Sync/RunningUnitTests.h"
#include "Tavelune/Timer/ConfigFile.h"
#include "Tavelune/Timer/LabFeatures.h"
#include "Tavelune/Timer/MainViewModel.h"
#include "Tavelune/Timer/SleepPreventer.h"
#include "Tavelune/Timer/Ports/AnalyticsAppWiring.h"
#include "Tavelune/Timer/Ports/MurmelPlayer.h"
#include "Tavelune/Timer/Ports/ReviewPromptService.h"

#include "MoreUI/Helpers/AccessibleRole.h"
#include "MoreUI/Helpers/CloseShortcut.h"
#include "MoreUI/Localization/Localized.h"

#include "Platform/DispatchQueue.h"
#include "Platform/UserDefaults.h"

#include "Vodoziriru/System/Bundle.h"

#include <QEvent>
#include <QFile>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>

namespace Tavelune {

namespace {

// Returns a reference, so the same function serves for reading and for assigning. The pointer is
// null until setShared() is called and again after the registered delegate is destroyed.
AppDelegate *&installed()
{
    static AppDelegate *delegate = nullptr;
    return delegate;
}

// The first field of /proc/uptime is the number of seconds since boot: a line "350.47 1200.10"
// gives 350.47. An unreadable file gives 0, which launch() takes for a machine that has just
// started.
double systemUptimeSeconds()
{
    QFile file(QStringLiteral("/proc/uptime"));
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    return file.readLine().split(' ').value(0).toDouble();
}

// Fills in just the functions left empty, so a caller can replace one and keep the defaults for
// the others.
AppDelegate::Environment completed(AppDelegate::Environment env)
{
    if (!env.now)
        env.now = [] { return QDateTime::currentDateTime(); };
    if (!env.uptimeSeconds)
        env.uptimeSeconds = &systemUptimeSeconds;
    if (!env.isRunningUnitTests)
        env.isRunningUnitTests = &isRunningUnitTests;
    if (!env.performOnMainAfter) {
        env.performOnMainAfter = [](double seconds, std::function<void()> work) {
            // The delay is rounded to whole nanoseconds: 0.5 seconds becomes 500000000.
            Platform::DispatchQueue::main()->asyncAfter(
                std::chrono::nanoseconds(std::llround(seconds * 1e9)), std::move(work));
        };
    }
    return env;
}

constexpr double defaultOffsetY = 15;

} // namespace

AppDelegate::AppDelegate()
    : AppDelegate(Environment())
{ }

// m_appStartTime is read through m_env, so m_env must stay declared before it in the class:
// members are initialised in the order of their declaration.
AppDelegate::AppDelegate(Environment environment)
    : m_env(completed(std::move(environment)))
    , m_appStartTime(m_env.now())
{
    m_screenRelayoutTimer.setSingleShot(true);
    m_screenRelayoutTimer.setInterval(500);
    connect(&m_screenRelayoutTimer, &QTimer::timeout, this, &AppDelegate::relayoutAfterScreenChange);
}

AppDelegate::~AppDelegate()
{
    // Another delegate may have been registered since, and it must stay so.
    if (installed() == this)
        installed() = nullptr;
    // The panel's own teardown sends events that the filter must not see.
    if (m_mainWnd)
        m_mainWnd->removeEventFilter(this);
    delete m_mainWnd.data();
    delete m_notifWnd.data();
}

AppDelegate *AppDelegate::shared()
{
    return installed();
}

void AppDelegate::setShared(AppDelegate *delegate)
{
    installed() = delegate;
}

QWidget *AppDelegate::mainWnd() const
{
    return m_mainWnd.data();
}

MainWindowController &AppDelegate::mainWindowController()
{
    if (!m_mainWindowController)
        m_mainWindowController = std::make_unique<MainWindowController>(*this);
    return *m_mainWindowController;
}

MenubarIconController &AppDelegate::menubarIcon()
{
    if (!m_menubarIcon)
        m_menubarIcon = std::make_unique<MenubarIconController>(*this);
    return *m_menubarIcon;
}

// Has to run before anything stores a config, or a first run would be recorded as one that already
// had it.
void AppDelegate::applicationWillFinishLaunching()
{
    WhatsNewCoordinator::shared().setHadExistingConfigAtLaunch(
        Platform::UserDefaults::standard().contains(ConfigFile::defaultsKey()));
}

void AppDelegate::launch()
{
    // Comes first because the shortcut handler and the menus' dialogs find the delegate through
    // shared().
    setShared(this);
    observeScreenChanges();
    AnalyticsAppWiring::shared().start();
    ThemeManager::shared().start();
    bindWindowBackgroundToTheme();
    AppIconPresenter::shared().start();

    // Under unit tests the prelude, the timer restore, the bottom panel restore and the sampler
    // are all left out. The separate firstRun below keeps the stored flag as it is, for the
    // session recovery.
    const bool harness = m_env.isRunningUnitTests();
    const bool isFirstLaunch = ConfigFile::stored().firstRun && !harness;
    const bool mayRestore = ConfigFile::stored().restoreTimerAfterQuit && !harness;
    const bool firstRun = ConfigFile::stored().firstRun;
    const QDateTime at = now();
    // Done before the panel is first shown or built below, so the main view starts on a model
    // whose timer is already restored.
    if (const auto countdown = Stats::shared().recoverAbandonedSession(mayRestore, firstRun, at)) {
        MainViewModel::shared().restoreTimerAtLaunch(
            countdown->type, countdown->plannedSec, countdown->elapsedSec);
        if (AnalyticsAppWiring::shared().isStarted())
            AnalyticsAppWiring::shared().noteFeature(AnalyticsDayFeature::restored, now());
    }

    if (isFirstLaunch) {
        GlobalShortcuts &shortcuts = GlobalShortcuts::shared();
        const QString toggle = QString::fromLatin1(GlobalShortcuts::toggleMainWindow);
        // An entry that already exists wins over the default chord.
        if (!shortcuts.hasEntry(toggle))
            // Super is the modifier of the one global chord: global Ctrl chords belong to the focused
            // program.
            shortcuts.setShortcut(toggle, QKeySequence(Qt::META | Qt::SHIFT | Qt::Key_T));
        // Builds the panel but leaves it hidden; the prelude's finished handler shows it later.
        showMainPanel(false);
        WhatsNewCoordinator::shared().recordFirstLaunch();
        AnalyticsService::shared().track(QStringLiteral("onboarding_started"), now());
        showPrelude(0);
    } else {
        if (!harness)
            MainViewModel::shared().restoreBottomPanelAtLaunch();
        // Whole minutes, rounded down: 119 seconds of uptime give 1 and the panel stays hidden,
        // 120 seconds give 2 and it is shown. After a hidden start the What's New check waits for
        // the first activation.
        const auto uptimeMinutes = qint64(std::trunc(m_env.uptimeSeconds() / 60));
        if (uptimeMinutes <= 1) {
            showMainPanel(false);
            m_pendingWhatsNewCheck = true;
        } else {
            if (!mainWindowController().appShown())
                showMainPanel(true);
            m_env.performOnMainAfter(0.5, [] { WhatsNewCoordinator::shared().checkOnLaunch(); });
        }
    }
    m_env.performOnMainAfter(1.0, [] { MurmelPlayer::shared().startDeferred(); });
    if (!harness)
        PerfSampler::shared().start();
    AnalyticsAppWiring::shared().startUsageObservers();
}

void AppDelegate::bindWindowBackgroundToTheme()
{
    // Recolours a panel that already exists; one built later takes its colour from the palette in
    // buildMainPanel().
    m_themeSubscription = ThemeManager::shared().palette.signal()->distinct()->onUpdate(
        this, Platform::DispatchQueue::main(), [](AppDelegate &self, const FocusPalette &palette) {
            if (!self.m_mainWnd)
                return;
            QPalette colours = self.m_mainWnd->palette();
            colours.setColor(QPalette::Window, palette.background);
            self.m_mainWnd->setPalette(colours);
        });
}

void AppDelegate::applicationDidBecomeActive()
{
    didBecomeActiveWork();
}

void AppDelegate::didBecomeActiveWork()
{
    AnalyticsAppWiring::shared().sendDailyUsageIfDue(now());
    // Reading the flag also clears it, so a hidden start leads to one check, not one per
    // activation.
    if (std::exchange(m_pendingWhatsNewCheck, false))
        m_env.performOnMainAfter(0.5, [] { WhatsNewCoordinator::shared().checkOnLaunch(); });
    ReviewPromptService &review = ReviewPromptService::shared();
    if (MainViewModel::shared().appState() == AppState::idle && review.pendingPeak())
        review.setPendingPeak(std::nullopt);
}

// The answer is false on both paths; they differ in whether the panel is brought up. A request
// exactly at the end of the guard time is still ignored.
bool AppDelegate::applicationShouldHandleReopen()
{
    if (m_appStartTime.msecsTo(now()) <= qint64(reopenGuardSeconds * 1000))
        return false;
    applicationRelaunched();
    return false;
}

void AppDelegate::applicationRelaunched()
{
    // Launching the program again must always reach the panel, so it does not toggle it away.
    mainWindowController().bringToActiveSpace(false, false);
    AppIconPresenter::shared().scheduleRefresh(ConfigFile::stored().appIconLocation);
}

void AppDelegate::applicationShouldTerminate()
{
    // A repeated call does nothing, so the session is not finished twice.
    if (std::exchange(m_terminated, true))
        return;
    SleepPreventer::shared().endActivity();
    MainWindowPosition::flush();
    Stats &stats = Stats::shared();
    if (stats.isRunning()) {
        MainViewModel &model = MainViewModel::shared();
        // Fractions of a second are dropped: 59.9 counts as 59.
        const auto activeSec = qint64(std::trunc(model.cdTimer().st()->elapsed()));
        // When the timer may be restored, the session is left open with a last heartbeat, for
        // recoverAbandonedSession() to find at the next launch. Otherwise, or when the timer is
        // idle, it is closed now.
        if (ConfigFile::stored().restoreTimerAfterQuit && model.appState() != AppState::idle)
            stats.heartbeat(activeSec, true);
        else
            stats.finishRunningSession(activeSec, SessionStopReason::appClosed);
    }
    // The config is kept in the user defaults, so it has to be flushed before they are
    // synchronised.
    ConfigFile::flushStored();
    Platform::UserDefaults::standard().synchronize();
    // Waiting for an empty job on the store's queue lets the work queued ahead of it finish before
    // the process ends.
    Q_UNUSED(stats.store().io()->sync([] {}))
}

void AppDelegate::buildMainPanel()
{
    auto *panel = new AppPanel;
    panel->setUndoManager(&Stats::shared().undoManager());
    // The handler looks the delegate up at each press instead of capturing this, so a press after
    // the delegate is gone does nothing.
    GlobalShortcuts::shared().onKeyDown(QString::fromLatin1(GlobalShortcuts::toggleMainWindow), [] {
        if (AppDelegate *delegate = AppDelegate::shared())
            delegate->mainWindowController().bringToActiveSpace(true, true);
    });
    auto *layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    // The panel is as large as its content, growing and shrinking with the bottom panel.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addWidget(new MainView(MainViewModel::shared(), panel));
    AppCommands::shared().installShortcuts(*panel);
    panel->setWindowTitle(QString());
    // The panel shows no title; assistive technologies read it as the program's window.
    panel->setAccessibleName(Vodoziriru::Bundle::main().appName());
    MoreUI::setAccessibleRole(*panel, QAccessible::Window);
    QPalette colours = panel->palette();
    colours.setColor(QPalette::Window, ThemeManager::shared().palette().background);
    panel->setPalette(colours);
    // The panel needs its size before it is placed, since centring depends on it.
    panel->adjustSize();

    MainWindowModeController::shared().apply(*panel);
    WindowKind::apply(WindowKind::main, *panel);
    m_mainWnd = panel;
    MainWindowVisibility::shared().track(*panel);
    new PanelFocusReturn(*panel);
    // Installed after m_mainWnd is set, because eventFilter() compares against it, and before the
    // placement below, so that the filter is there for those moves too.
    panel->installEventFilter(this);

    MainWindowPosition::beginPlacement();
    // Without a position to restore, the panel is centred now, and the flag has eventFilter()
    // centre it once more when it appears at its settled size.
    if (!MainWindowPosition::restore(*panel)) {
        centerWindow(*panel, 0, defaultOffsetY);
        MainWindowPosition::mainWindowAtDefaultPosition = true;
    }
    MainWindowPosition::endPlacement(QDateTime::currentDateTimeUtc());

    if (LabFeatures::shared().isOn())
        showNotificationPanel();
}

// The begin and end calls mark this move as the program's own, as eventFilter() passes each Move
// event of the panel to noteMoved().
void AppDelegate::placeAtDefault(QWidget &panel)
{
    MainWindowPosition::beginPlacement();
    centerWindow(panel, 0, defaultOffsetY);
    MainWindowPosition::endPlacement(QDateTime::currentDateTimeUtc());
}

// Only watches: it returns false, so the panel still handles its events. The exchange stands last
// in its condition, so the flag is set only when a placement is really queued, and a Show followed
// by a Resize in the same turn queues one, not two.
bool AppDelegate::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_mainWnd) {
        if (event->type() == QEvent::Move) {
            MainWindowPosition::noteMoved(*m_mainWnd);
        } else if ((event->type() == QEvent::Show || event->type() == QEvent::Resize)
            && MainWindowPosition::mainWindowAtDefaultPosition && m_mainWnd->isVisible()
            && !std::exchange(m_defaultPlaceQueued, true)) {
            // The panel has its size before it first shows, but as it appears
            // other changes may follow at once (a page opening under the
            // timer): it is centred once, at the size its layout settles on in
            // that turn, unless the user has moved it meanwhile. Afterwards a
            // page switch grows or shrinks it from its top edge.
            QTimer::singleShot(0, this, [this] {
                // Layouts pass their requests up one level per event: all of
                // them, including those they post now, are delivered here.
                QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
                // Cleared only after the layout requests are delivered: a resize they cause still
                // finds the flag set and queues nothing. The exchange below then uses up the
                // default position, and if that was cleared in the meantime the panel stays where
                // it is.
                m_defaultPlaceQueued = false;
                if (!m_mainWnd || !std::exchange(MainWindowPosition::mainWindowAtDefaultPosition, false))
                    return;
                placeAtDefault(*m_mainWnd);
            });
        }
    }
    return false;
}

// Builds the panel on the first call, even when asked to hide it, so m_mainWnd is set after any
// call.
void AppDelegate::showMainPanel(bool show)
{
    if (!m_mainWnd)
        buildMainPanel();
    MainWindowModeController &modes = MainWindowModeController::shared();
    if (show) {
        CountDownTimer &countdown = MainViewModel::shared().cdTimer();
        // A countdown that is not publishing to the views may have left them behind, so it is
        // refreshed and announced before the panel appears.
        if (!countdown.publishesToViews()) {
            countdown.refresh();
            Q_EMIT countdown.objectWillChange();
        }
        // In normal mode the behaviour is set before the window is brought to the front, so that
        // it comes up on the current workspace. Hiding sets it back to managed, after hide().
        const int joinCurrent = WindowSpaces::moveToActiveSpace | WindowSpaces::fullScreenAuxiliary;
        if (modes.mode() == MainWindowMode::normal
            && WindowSpaces::collectionBehavior(*m_mainWnd) != joinCurrent)
            WindowSpaces::setCollectionBehavior(*m_mainWnd, joinCurrent);
        WindowSpaces::orderFrontRegardless(*m_mainWnd);
        mainWindowController().setAppShown(true);
        mainWindowController().setHiddenOnTimerStart(false);
        return;
    }
    // Hiding the panel also ends a running alarm state, and the window mode is applied again
    // without it.
    if (modes.isAlarmActive()) {
        modes.setIsAlarmActive(false);
        modes.applyToMainWindow();
    }
    MainWindowPosition::flush();
    m_mainWnd->hide();
    if (modes.mode() == MainWindowMode::normal
        && WindowSpaces::collectionBehavior(*m_mainWnd) != WindowSpaces::managed)
        WindowSpaces::setCollectionBehavior(*m_mainWnd, WindowSpaces::managed);
    mainWindowController().setAppShown(false);
}

void AppDelegate::showPrelude(int initialPage)
{
    auto *view = new PreludeView(initialPage, Platform::LaunchAtLogin(), GlobalShortcuts::shared());
    // The prelude is closed first, then the panel is shown unless it already is. The lofi page
    // opens only after a real first run.
    connect(view, &PreludeView::finished, this, [this](bool wasFirstRun) {
        closePrelude();
        if (!mainWindowController().appShown())
            showMainPanel(true);
        if (wasFirstRun)
            MainViewModel::shared().showBottomPanel = BottomPanel::lofi;
    });
    // An open prelude window gets new content and keeps its place; only a new one is sized and
    // centred.
    if (m_preludeWnd) {
        m_preludeWnd->setContent(view);
    } else {
        m_preludeWnd = new CardWindow;
        m_preludeWnd->setContent(view);
        m_preludeWnd->adjustSize();
        centerWindow(*m_preludeWnd, 0, 25);
    }
    m_preludeWnd->show();
    m_preludeWnd->raise();
    m_preludeWnd->activateWindow();
}

void AppDelegate::showAboutWindow()
{
    // Built on first use and then reused, so its title, size and centring are settled once.
    if (!m_aboutWnd) {
        auto *window = new AboutView;
        window->setWindowFlags(Qt::Dialog | Qt::WindowCloseButtonHint);
        window->setWindowTitle(MoreUI::localized(QStringLiteral("about_wndTitle")));
        MoreUI::setAccessibleRole(*window, QAccessible::Window); // a window frame named by its title
        MoreUI::addCloseShortcut(*window);
        window->adjustSize();
        centerWindow(*window, 0, 0);
        m_aboutWnd = window;
    }
    m_aboutWnd->show();
    m_aboutWnd->raise();
    m_aboutWnd->activateWindow();
}

QWidget *AppDelegate::aboutWindow() const
{
    return m_aboutWnd;
}

QWidget *AppDelegate::preludeWindow() const
{
    return m_preludeWnd;
}

void AppDelegate::closePrelude()
{
    if (!m_preludeWnd)
        return;
    m_preludeWnd->close();
    // The window goes on the next turn: the finish that closes it is still running inside it.
    QPointer<AppDelegate> self(this);
    // Both pointers are checked again when the job runs, as the delegate or the window may be gone
    // by then.
    Platform::DispatchQueue::main()->async([self] {
        if (self && self->m_preludeWnd)
            delete self->m_preludeWnd;
    });
}

void AppDelegate::showNotificationPanel()
{
    if (!m_notifWnd) {
        auto *panel = new AppPanel;
        panel->setAttribute(Qt::WA_TranslucentBackground);
        // Clicks pass through the panel to whatever lies below, and showing it does not take the
        // focus from the active window.
        panel->setAttribute(Qt::WA_TransparentForMouseEvents);
        panel->setAttribute(Qt::WA_ShowWithoutActivating);
        WindowSpaces::setLevel(*panel, WindowSpaces::floatingLevel);
        WindowSpaces::setCollectionBehavior(
            *panel, WindowSpaces::canJoinAllSpaces | WindowSpaces::fullScreenAuxiliary);
        m_notifWnd = panel;
    }
    if (m_mainWnd && m_mainWnd->screen()) {
        // The top-right corner of the main panel's screen.
        const QRect area = m_mainWnd->screen()->availableGeometry();
        // QRect::right() is the last column inside the area, hence the + 1: an area 1920 wide from
        // 0 with its top at 32 puts the panel at 1700, 52.
        m_notifWnd->move(area.right() + 1 - 220, area.top() + 20);
        m_notifWnd->update();
    }
    m_notifWnd->show();
    m_notifWnd->raise();
}

void AppDelegate::observeScreenChanges()
{
    auto *app = qobject_cast<QGuiApplication *>(QCoreApplication::instance());
    if (!app)
        return;
    // Used for the screens present now and for each one added later. A removed screen needs no
    // clean-up, as Qt drops the connections of a destroyed object.
    const auto watch = [this](QScreen *screen) {
        connect(screen, &QScreen::geometryChanged, this, &AppDelegate::scheduleScreenRelayout);
        connect(screen, &QScreen::availableGeometryChanged, this, &AppDelegate::scheduleScreenRelayout);
    };
    for (QScreen *screen : QGuiApplication::screens())
        watch(screen);
    connect(app, &QGuiApplication::screenAdded, this, [this, watch](QScreen *screen) {
        watch(screen);
        scheduleScreenRelayout();
    });
    connect(app, &QGuiApplication::screenRemoved, this, &AppDelegate::scheduleScreenRelayout);
    connect(app, &QGuiApplication::primaryScreenChanged, this, &AppDelegate::scheduleScreenRelayout);
}

void AppDelegate::scheduleScreenRelayout()
{
    // start() on a running timer begins the 500 ms anew, so a burst ends in one relayout: changes
    // at 0, 200 and 400 ms lead to a single one at 900 ms.
    m_screenRelayoutTimer.start();
}

void AppDelegate::relayoutAfterScreenChange()
{
    if (!m_mainWnd)
        return;
    const std::vector<QRectF> frames = MainWindowPosition::screenFrames();
    // The corner is converted from Qt's coordinates to those the position code uses before it is
    // compared with the screen frames.
    const QPointF topLeft = ScreenCoordinates::current().pointFromQt(m_mainWnd->frameGeometry().topLeft());
    MainWindowPosition::beginPlacement();
    // The panel is centred again only if its top-left corner is no longer on a screen; otherwise
    // it stays where it is.
    if (!MainWindowPosition::isOnScreen(topLeft, frames))
        centerWindow(*m_mainWnd, 0, defaultOffsetY);
    MainWindowPosition::endPlacement(QDateTime::currentDateTimeUtc());
}

} // namespace Tavelune
