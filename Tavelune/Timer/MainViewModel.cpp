/*
 * Builds the view model and connects it to the rest of the application. Construction fills the
 * gaps in the environment, reads the stored settings, makes the countdown and the pomodoro row,
 * and only then subscribes, so that a handler finds them in place. From there on control arrives
 * through subscriptions: settings, statistics, undo, window visibility, button signals and the
 * published values lead to methods of the view model. The handles are kept in members, so the
 * subscriptions last as long as the object holds them.
 */
#include "Tavelune/Timer/MainViewModel.h"

#include "Tavelune/MainWindow/AppIconPresenter.h"
#include "Tavelune/MainWindow/PomodoroRow.h"
#include "Tavelune/Stats/Stats.h"
#include "Tavelune/Stats/UndoManager.h"
#include "Tavelune/Timer/AppSignalBus.h"
#include "Tavelune/Timer/AudioPlayer.h"
#include "Tavelune/Timer/ConfigFile.h"
#include "Tavelune/Timer/SleepPreventer.h"
#include "Vodoziriru/Timers/Chron.h"
#include "Tavelune/MainWindow/MainWindowVisibility.h"

#include "Platform/DispatchQueue.h"
#include "Platform/NotificationCenter.h"
#include "Platform/SystemWakeMonitor.h"

#include <QPointer>

#include <atomic>

namespace Tavelune {

namespace {

// Keeps what the caller gave and fills the rest, so that later code can call the clocks and reach
// the statistics without checking for null.
MainViewModel::Environment completed(MainViewModel::Environment env)
{
    if (!env.mediaClock)
        env.mediaClock = &Stopwatch::mediaTime;
    // Has to come before wallClock gets its default. A caller's wall clock then drives the
    // countdown too, while with neither given the countdown reads systemNowUtc and the rest
    // systemNow. In the other order wallClock would already be set here, and the UTC clock would
    // never be chosen.
    if (!env.countdownClock)
        env.countdownClock = env.wallClock ? env.wallClock : &CountDownTimer::systemNowUtc;
    if (!env.wallClock)
        env.wallClock = &CountDownTimer::systemNow;
    if (!env.stats)
        env.stats = &Stats::shared();
    if (!env.timers)
        env.timers = &TimerScheduler::mainLoop();
    if (!env.chron)
        env.chron = Vodoziriru::Chron::shared().get();
    if (!env.wake)
        env.wake = &Platform::SystemWakeMonitor::shared();
    if (!env.visibility)
        env.visibility = &MainWindowVisibility::shared();
    // The two sounds are filled separately, so a caller can replace one alone. The player is
    // looked up when a sound is played, not here.
    if (!env.sounds.play) {
        env.sounds.play = [](const QString &name, const QString &ext, float volume) {
            AudioPlayer::shared().play(name, ext, volume);
        };
    }
    if (!env.sounds.playEndSound)
        env.sounds.playEndSound = [] { AudioPlayer::shared().playEndSound(); };
    if (!env.syncSleep) {
        env.syncSleep
            = [](AppState state, bool preventSleep) { SleepPreventer::shared().update(state, preventSleep); };
    }
    return env;
}

// Ties a notification observer to a subscription handle.
Cancellable observing(const QString &name, Platform::NotificationCenter::Block block)
{
    auto &center = Platform::NotificationCenter::defaultCenter();
    const auto token = center.addObserver(name, nullptr, Platform::DispatchQueue::main(), std::move(block));
    // The shared_ptr holds no object, but its deleter still runs when the last copy goes, and that
    // removes the observer. Such a handle converts to false even while the observer is registered,
    // so a boolean test cannot tell whether it is active.
    return std::shared_ptr<void>(
        nullptr, [token](void *) { Platform::NotificationCenter::defaultCenter().removeObserver(token); });
}

} // namespace

namespace {

// Kept apart from the static in shared(), so that sharedIfMade() can look without making the
// instance. It is set once the constructor has returned and reads null until then.
std::atomic<MainViewModel *> sharedInstance { nullptr };

} // namespace

MainViewModel &MainViewModel::shared()
{
    // Nothing deletes the instance, so its destructor does not run among those of other statics at
    // exit. Code run by the constructor must not call shared(), which would re-enter this
    // initialisation; sharedIfMade() gives null there.
    static MainViewModel *instance = [] {
        auto *made = new MainViewModel;
        sharedInstance = made;
        return made;
    }();
    return *instance;
}

MainViewModel *MainViewModel::sharedIfMade()
{
    return sharedInstance.load();
}

MainViewModel::MainViewModel()
    : MainViewModel(Environment())
{ }

MainViewModel::MainViewModel(Environment environment)
    : m_env(completed(std::move(environment)))
{
    const ConfigFile config = ConfigFile::stored();
    hideHeaderPlayerControls.set(config.hideHeaderPlayerControls);
    m_pomodoroLastRefresh = now();
    // The work length is the right one to start with because breakModeEnabled begins as false.
    m_cdTimer
        = std::make_unique<CountDownTimer>(config.timerDurationWork, 0, m_env.mediaClock, m_env.countdownClock);

    pomodorosWork.set(
        PomodoroRow::make(slotCount(), todaysSessionCount(SessionType::work), false));

    // The state's did-set observer: the transition effects run inside every
    // assignment. The sink's first call, made before the handle is stored, only
    // reports the current value.
    m_stateDidSet = appState.sink([this](AppState to) {
        if (m_stateDidSet)
            stateDidSet(to);
    });

    setupSubscriptions();
    observeBottomPanel();
}

MainViewModel::~MainViewModel() = default;

QDateTime MainViewModel::now() const
{
    return m_env.wallClock();
}

Stats &MainViewModel::stats() const
{
    return *m_env.stats;
}

SessionType MainViewModel::currentSessionType() const
{
    return breakModeEnabled() ? SessionType::break_ : SessionType::work;
}

// The environment's clock decides which day counts as today.
int MainViewModel::todaysSessionCount(SessionType type) const
{
    return int(stats().sessions(now(), type).size());
}

// A row has 12 slots when the header's player controls are hidden and 8 when they are shown. The
// stored setting is read, not the published copy, which follows it by way of the main queue.
int MainViewModel::slotCount() const
{
    return ConfigFile::stored().hideHeaderPlayerControls ? 12 : 8;
}

void MainViewModel::playSound(const QString &name)
{
    // Read at each call, so a changed switch or volume counts from the next press.
    const ConfigFile config = ConfigFile::stored();
    if (config.soundOnBtnPress)
        m_env.sounds.play(name, AudioPlayer::soundExtension(), config.soundBtnPressVolume);
}

void MainViewModel::refreshIconSnapshot()
{
    AppIconPresenter &presenter = AppIconPresenter::shared();
    const TimeWrapper snapshot { m_cdTimer->timeExpired(), m_cdTimer->mainMin().value_or(0),
        m_cdTimer->mainSec().value_or(0) };
    // With the same figures as last time, say 24:59 twice, the second call ends here without a
    // redraw, so it costs little to call this more often than the figures change.
    if (presenter.time() == snapshot)
        return;
    // Stored even before the presenter is started, so the current figures are there when it does
    // start.
    presenter.setTime(snapshot);
    if (presenter.isStarted())
        presenter.refresh();
}

void MainViewModel::setupSubscriptions()
{
    // QPointer turns null once the object is destroyed, so a handler that runs late drops its
    // call.
    const QPointer<MainViewModel> weak(this);

    setupAudio();

    m_statsMergedExternallyToken = observing(QString::fromLatin1(Stats::didMergeExternalNotification),
        [weak](const Platform::Notification &notification) {
            // The observer is registered for any sender, so a merge in another Stats instance has
            // to be turned away here.
            if (weak && notification.object == &weak->stats())
                weak->refreshPomodoros();
        });

    // Follows this one setting: distinct() holds back documents that changed only elsewhere, and
    // the comparison in the handler drops a value already held, such as the one the constructor
    // set.
    m_headerControlsSignal
        = ConfigFile::document()
              ->contentSignal()
              ->map([](const ConfigFile &config) { return config.hideHeaderPlayerControls; })
              ->distinct()
              ->onUpdate(this, Platform::DispatchQueue::main(), [](MainViewModel &vm, bool hide) {
                  if (vm.hideHeaderPlayerControls() == hide)
                      return;
                  vm.hideHeaderPlayerControls = hide;
                  // The setting decides the slot count, so the row is refreshed with it.
                  vm.refreshPomodoros();
              });

    {
        auto &center = Platform::NotificationCenter::defaultCenter();
        const void *undoManager = &stats().undoManager();
        auto onUndoOrRedo = [weak](const Platform::Notification &) {
            if (weak)
                weak->refreshPomodoros();
        };
        const auto undo = center.addObserver(
            QString::fromLatin1(UndoManager::didUndoChangeNotification), undoManager, nullptr, onUndoOrRedo);
        const auto redo = center.addObserver(
            QString::fromLatin1(UndoManager::didRedoChangeNotification), undoManager, nullptr, onUndoOrRedo);
        // One handle stands for both observers; dropping it removes the two together.
        m_statsUndoToken = std::shared_ptr<void>(nullptr, [undo, redo](void *) {
            Platform::NotificationCenter::defaultCenter().removeObserver(undo);
            Platform::NotificationCenter::defaultCenter().removeObserver(redo);
        });
    }

    // skipFirst() leaves out the value present at subscription, so only assignments enter a state.
    // There is no distinct(), because assigning the state already held must enter it again.
    m_stateTokens.push_back(appState.signal()->skipFirst()->onUpdate(this, Platform::DispatchQueue::main(),
        [](MainViewModel &vm, AppState state) { vm.stateEntered(state); }));
    // The audio rules get a thinned stream that ends with the latest state; one that lasts less
    // than the throttle interval may never reach them.
    m_stateTokens.push_back(
        appState.signal()
            ->skipFirst()
            ->throttle(0.1, Vodoziriru::Flow::AfterThrottling::sendLast)
            ->onUpdate(this, Platform::DispatchQueue::main(),
                [](MainViewModel &vm, AppState state) { vm.handleAudioEvent(AudioEvent::appState(state)); }));
    // Without skipFirst(), unlike the state above, so the page present at subscription goes to the
    // audio rules as well.
    m_stateTokens.push_back(
        showBottomPanel.signal()
            ->throttle(0.1, Vodoziriru::Flow::AfterThrottling::sendLast)
            ->onUpdate(this, Platform::DispatchQueue::main(),
                [](MainViewModel &vm, BottomPanel page) { vm.handleAudioEvent(AudioEvent::panel(page)); }));

    subscribeDisplayRefresher();

    {
        // Starts empty, so the first report passes whether it is true or false, and repeats are
        // dropped: true, true, false gives two calls. It is shared so that copies of the handler
        // see the same last value.
        auto lastVisibility = std::make_shared<std::optional<bool>>();
        m_stateTokens.push_back(m_env.visibility->isVisible.sink([weak, lastVisibility](bool visible) {
            if (!weak || *lastVisibility == visible)
                return;
            *lastVisibility = visible;
            weak->windowVisibilityChanged(visible);
        }));
    }

    using namespace AppSignal::ButtonAction;
    // Reset, Stop and Restart share one handler and differ only in the CountdownEnd they pass.
    // They come through the main-queue publisher because this class is for the main thread only.
    m_appSignalTokens.push_back(AppSignalBus::mainQueuePublisher<Reset>().sink([weak](const Reset &) {
        if (weak)
            weak->handleButtonActionSignal(CountdownEnd::reset);
    }));
    m_appSignalTokens.push_back(AppSignalBus::mainQueuePublisher<Stop>().sink([weak](const Stop &) {
        if (weak)
            weak->handleButtonActionSignal(CountdownEnd::stop);
    }));
    m_appSignalTokens.push_back(AppSignalBus::mainQueuePublisher<Restart>().sink([weak](const Restart &) {
        if (weak)
            weak->handleButtonActionSignal(CountdownEnd::restart);
    }));
    m_appSignalTokens.push_back(AppSignalBus::mainQueuePublisher<Mins>().sink([weak](const Mins &signal) {
        if (weak)
            weak->applyPickedMinutes(signal.mins);
    }));
    m_appSignalTokens.push_back(AppSignalBus::mainQueuePublisher<Plus5>().sink([weak](const Plus5 &) {
        if (weak)
            weak->applyPlusMinus(5);
    }));
    m_appSignalTokens.push_back(AppSignalBus::mainQueuePublisher<Minus5>().sink([weak](const Minus5 &) {
        if (weak)
            weak->applyPlusMinus(-5);
    }));

    // Without skipFirst() the initial mode would count as a switch.
    m_stateTokens.push_back(breakModeEnabled.signal()->skipFirst()->onUpdate(
        this, Platform::DispatchQueue::main(), [](MainViewModel &vm, bool) { vm.breakModeChanged(); }));

    setupDayRefresh();
}

} // namespace Tavelune
