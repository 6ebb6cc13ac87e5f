/*
 * Turns timer states, ticks and user commands into actions. stateDidSet, stateEntered and onTick
 * collect the facts, ask TimerEffectPlanner for a list of effects and run them in order through
 * execute, the one place where an effect touches the clock, window, sounds or statistics.
 * endCountdown closes the running session and picks the next state; stops, resets, restarts and
 * lengths chosen in mid-countdown all pass through it. One-shot flags such as m_nextStopIsAuto and
 * m_interruptedBreak carry context between these steps, so the order in which they are set and
 * read matters.
 */
#include "Tavelune/Timer/MainViewModel.h"

#include "Tavelune/Stats/Stats.h"
#include "Tavelune/Timer/AppSignalBus.h"
#include "Tavelune/Timer/ConfigFile.h"
#include "Tavelune/Timer/LabFeatures.h"
#include "Tavelune/Shell/AppDelegate.h"
#include "Tavelune/MainWindow/MainWindowModeController.h"
#include "Tavelune/Timer/Ports/NotificationViewModel.h"
#include "Tavelune/MainWindow/MainWindowVisibility.h"
#include "Tavelune/Timer/Ports/ReviewPromptService.h"
#include "Tavelune/Timer/Ports/StatsPanelViewModelPort.h"
#include "Tavelune/Timer/TimerEffectPlanner.h"
#include "Tavelune/WhatsNew/DiagLog.h"

#include <QPointer>

#include <cmath>

namespace Tavelune {

namespace {

void leaveAlarmMode()
{
    MainWindowModeController &mode = MainWindowModeController::shared();
    if (mode.isAlarmActive()) {
        mode.setIsAlarmActive(false);
        mode.applyToMainWindow();
    }
}

void blinkNotificationPanel(AppDelegate &delegate)
{
    delegate.showNotificationPanel();
    NotificationViewModel &notification = NotificationViewModel::shared();
    // Flipping the value, rather than setting it, makes every call a change.
    notification.signal = !notification.signal();
}

} // namespace

TimerFacts MainViewModel::timerFacts() const
{
    TimerFacts facts;
    facts.breakModeEnabled = breakModeEnabled();
    // A countdown ended to make way for a new one switches no mode.
    facts.autoSwitchFocusBreak = !m_interruptedBreak && ConfigFile::stored().autoSwitchFocusBreak;
    // Joins the minute and second parts into seconds, a missing part counting as 0: 3 and 20 give
    // 200.
    facts.elapsedSec
        = m_cdTimer->timePassedUpMin().value_or(0) * 60.0 + m_cdTimer->timePassedUpSec().value_or(0);
    facts.wndHideOnPlayPress = ConfigFile::stored().wndHideOnPlayPress;
    AppDelegate *delegate = AppDelegate::shared();
    // Without an app delegate there is no window to ask, and the fact is false.
    facts.hiddenOnTimerStart = delegate && delegate->mainWindowController().hiddenOnTimerStart();
    facts.autoStopWhenTimesUp = ConfigFile::stored().autoStopWhenTimesUp;
    facts.raisingRestoredPause = m_raisingRestoredPause;
    return facts;
}

void MainViewModel::stateDidSet(AppState to)
{
    // The reacted state is updated before any effect runs, so an effect that sets appState again
    // starts its own transition from the right state. The facts are read once, ahead of the whole
    // list.
    const AppState from = std::exchange(m_reactedState, to);
    for (const TimerEffect &effect : TimerEffectPlanner::planTransition(from, to, timerFacts()))
        execute(effect);
}

void MainViewModel::stateEntered(AppState state)
{
    for (const TimerEffect &effect : TimerEffectPlanner::planStateEntry(state, timerFacts()))
        execute(effect);
}

void MainViewModel::onTick(bool atFadePoint)
{
    // m_fadeOutArmed tells the planner whether the fade was already triggered, since several ticks
    // can fall within the same displayed second.
    const TimerEffectList effects = TimerEffectPlanner::planTick(appState(), atFadePoint, m_fadeOutArmed,
        m_cdTimer->timeExpired(), m_cdTimer->timePassedUpMin().value_or(0));
    for (const TimerEffect &effect : effects)
        execute(effect);
}

void MainViewModel::handleAudioEvent(const AudioEvent &event)
{
    m_audioConductor.handle(event);
}

void MainViewModel::execute(const TimerEffect &effect)
{
    using Kind = TimerEffect::Kind;
    // May be null; the window and notification effects then do nothing.
    AppDelegate *delegate = AppDelegate::shared();
    switch (effect.kind) {
    case Kind::panelFollowTimer:
        panelFollowTimer(effect.from, effect.to);
        break;
    case Kind::syncTickRate:
        syncTickRate(effect.state(), m_env.visibility->isVisible());
        break;
    case Kind::publish:
        sendObjectWillChange();
        break;
    case Kind::statsPanelPaused: {
        StatsPanelViewModelPort &panel = StatsPanelViewModelPort::shared();
        if (panel.timerPaused() != effect.paused())
            panel.setTimerPaused(effect.paused());
        // A visible page is refreshed at once, while a hidden one is only marked, to save the work
        // until it is needed.
        if (effect.paused()) {
            if (panel.pageIsVisible())
                panel.refreshLiveSession();
            else
                panel.setPendingDataReload(true);
        }
        break;
    }
    case Kind::syncSleep:
        m_env.syncSleep(effect.state(), ConfigFile::stored().proPreventSleep);
        break;
    case Kind::heartbeat:
        stats().heartbeat(qint64(std::trunc(m_cdTimer->st()->elapsed())), effect.force());
        break;
    case Kind::refreshPomodoros:
        refreshPomodoros();
        break;
    case Kind::toggleBreakMode:
        breakModeEnabled = !breakModeEnabled();
        break;
    case Kind::resetDurationFromConfig:
        resetDurationFromConfig();
        break;
    case Kind::refreshClock:
        m_cdTimer->refresh();
        break;
    case Kind::cancelReminder:
        m_timerPlaySoundEach5minsIfExiredToken.reset();
        break;
    case Kind::armReminder:
        armReminder();
        break;
    case Kind::pauseCountdown:
        // The clock is refreshed after the pause and before the snapshot, so the icons show the
        // figures at which it stopped.
        m_cdTimer->pause();
        m_cdTimer->refresh();
        refreshIconSnapshot();
        break;
    case Kind::startCountdown:
        m_cdTimer->st()->start();
        break;
    case Kind::rearmFadeOut:
        m_fadeOutArmed = false;
        break;
    case Kind::endAlarm:
        leaveAlarmMode();
        break;
    case Kind::discardPendingReview:
        ReviewPromptService::shared().setPendingPeak(std::nullopt);
        break;
    case Kind::hideWindow:
        if (delegate) {
            MainWindowController &controller = delegate->mainWindowController();
            // Recorded only if the window was showing, and asked before it is hidden. A window
            // that the user had already put away is thus not marked as hidden by the timer.
            if (controller.appShown())
                controller.setHiddenOnTimerStart(true);
            controller.hideMainWindow();
        }
        break;
    case Kind::showWindowHiddenOnStart:
        if (delegate && !delegate->mainWindowController().appShown())
            delegate->showMainPanel(true);
        break;
    case Kind::beginStatsSession:
        stats().beginRunningSession(currentSessionType(), qint64(std::trunc(m_cdTimer->countDownBase())));
        break;
    case Kind::surfaceForAlarm:
        if (delegate)
            delegate->mainWindowController().surfaceForAlarm(QStringLiteral("timeExpired"));
        break;
    case Kind::alarmSound:
        m_env.sounds.playEndSound();
        break;
    case Kind::recordFocusCompleted: {
        // The session now ending is added by hand, because endCountdown has yet to finish it in
        // the statistics. With 3 focus sessions counted today, 4 is passed on.
        const int today = todaysSessionCount(SessionType::work);
        ReviewPromptService::shared().recordFinishedSession(today + 1, m_cdTimer->countDownBase());
        break;
    }
    case Kind::autoStop:
        if (delegate && delegate->mainWindowController().hiddenOnTimerStart())
            delegate->mainWindowController().setHiddenOnTimerStart(false);
        // Must be set before the signal goes out: endCountdown consumes it to record the stop as
        // automatic instead of manual.
        m_nextStopIsAuto = true;
        AppSignalBus::send(AppSignal::ButtonAction::Stop {});
        break;
    case Kind::blinkNotification:
        if (LabFeatures::shared().isOn() && delegate)
            blinkNotificationPanel(*delegate);
        break;
    case Kind::fadeOutSounds:
        // Set even when there are no ports to act on, so the fade is not planned anew on the
        // following ticks.
        m_fadeOutArmed = true;
        if (AudioConductorPorts *ports = m_audioConductor.ports()) {
            const AudioFacts facts = ports->makeAudioFacts(AudioEvent::timerFadeOut());
            // Built by hand instead of through decide: the sounds fade only if audio follows the
            // timer, and the streaming player is left as it is in either case.
            AudioDecision decision;
            decision.sounds
                = facts.followsTimer ? AudioDecision::Sounds::fadeOut : AudioDecision::Sounds::keep;
            decision.soundsReason = facts.followsTimer ? QStringLiteral("finish") : QStringLiteral("manual");
            decision.lofi = LoFiAutomation::Action::keep;
            decision.lofiReason = QStringLiteral("untouched");
            m_audioConductor.apply(decision);
        }
        break;
    case Kind::expire:
        appState = AppState::timeExpired;
        break;
    }
}

void MainViewModel::startPause()
{
    switch (appState()) {
    case AppState::idle:
        playSound(QStringLiteral("Click3"));
        appState = AppState::going;
        break;
    case AppState::going:
        playSound(QStringLiteral("Click2"));
        appState = AppState::paused;
        break;
    case AppState::paused:
        playSound(QStringLiteral("Click3"));
        appState = AppState::going;
        break;
    case AppState::timeExpired:
        playSound(QStringLiteral("Click1"));
        // The state is not changed here; the stop goes over the signal bus.
        AppSignalBus::send(AppSignal::ButtonAction::Stop {});
        break;
    }
}

void MainViewModel::handleButtonActionSignal(CountdownEnd end)
{
    endCountdown(end);
}

// Ends the countdown in a fixed order: work out the mode, the reason and the review outcome from
// the old state, finish the session, and only then change the state. Changing the state or
// rebuilding the clock earlier would lose the values that the session is recorded with.
void MainViewModel::endCountdown(CountdownEnd end)
{
    // A second stop (the automatic one racing the user's) finds nothing to end.
    if (end == CountdownEnd::stop && appState() == AppState::idle && !stats().isRunning())
        return;
    if (end == CountdownEnd::stop)
        leaveAlarmMode();

    // On a mode switch breakModeEnabled already holds the new mode, so stopForNewCountdown
    // supplies the ended one. Switching from focus to break passes false, and the session is still
    // treated as focus.
    const bool isBreak = m_interruptedBreak.value_or(breakModeEnabled());
    const AppState state = appState();
    const bool expired = state == AppState::timeExpired;

    SessionStopReason reason = SessionStopReason::reset;
    ReviewOutcome outcome = ReviewOutcome::none;
    if (end == CountdownEnd::stop) {
        // Read and cleared in one step, so a later stop by the user is not recorded as automatic.
        const bool automatic = std::exchange(m_nextStopIsAuto, false);
        reason = automatic ? SessionStopReason::auto_ : SessionStopReason::manual;
        // Breaks leave the review state alone. A focus session stopped before its time breaks the
        // streak, one stopped by hand after expiry only drops the pending peak, and an automatic
        // stop after expiry changes nothing.
        if (!isBreak) {
            if (!expired)
                outcome = ReviewOutcome::breakStreak;
            else if (!automatic)
                outcome = ReviewOutcome::dropPeak;
        }
    } else if (!isBreak && !expired) {
        outcome = ReviewOutcome::breakStreak;
    }

    // Whole seconds are recorded, with the fraction cut off: 754.9 becomes 754.
    stats().finishRunningSession(qint64(std::trunc(m_cdTimer->st()->elapsed())), reason);

    switch (end) {
    case CountdownEnd::stop:
        appState = AppState::idle;
        refreshPomodoros();
        applyReviewOutcome(outcome);
        break;
    case CountdownEnd::reset:
        applyReviewOutcome(outcome);
        appState = AppState::idle;
        break;
    case CountdownEnd::restart:
        applyReviewOutcome(outcome);
        // The full length is restored before the state turns to going, so the new countdown does
        // not continue from the old figures.
        resetDurationFromConfig();
        appState = AppState::going;
        break;
    }
}

// The override lives only for this call. While it is set, timerFacts also reports
// autoSwitchFocusBreak as false, so ending the old countdown does not flip the mode that was just
// chosen.
void MainViewModel::stopForNewCountdown(bool endedBreak)
{
    m_interruptedBreak = endedBreak;
    endCountdown(CountdownEnd::stop);
    m_interruptedBreak.reset();
}

void MainViewModel::applyReviewOutcome(ReviewOutcome outcome)
{
    ReviewPromptService &review = ReviewPromptService::shared();
    switch (outcome) {
    case ReviewOutcome::none:
        break;
    case ReviewOutcome::dropPeak:
        if (review.pendingPeak())
            review.setPendingPeak(std::nullopt);
        break;
    // Also resets the stored count of consecutive sessions, which dropPeak leaves standing.
    case ReviewOutcome::breakStreak:
        review.defaults().setInteger(
            QString::fromLatin1(ReviewPromptService::consecutiveCleanSessionsKey), 0);
        review.setPendingPeak(std::nullopt);
        break;
    }
}

void MainViewModel::restoreTimerAtLaunch(SessionType type, qint64 plannedSec, qint64 activeSec)
{
    // Set before the mode is assigned, so that breakModeChanged returns early instead of loading
    // the configured length over the restored one.
    m_restoringSession = true;
    breakModeEnabled = type == SessionType::break_;
    // A plan of 1530 seconds becomes 25 minutes and 30 seconds. The time already run is put back
    // separately, after the state is copied, since the fresh timer has none.
    const CountDownTimer fresh(int(plannedSec / 60), int(plannedSec % 60), m_env.mediaClock, m_env.countdownClock);
    m_cdTimer->copyState(fresh);
    m_cdTimer->st()->setMemoredTime(double(activeSec));
    m_cdTimer->refresh();

    // Raised around this single assignment, so that timerFacts lets the planner tell a restored
    // pause from one the user made.
    m_raisingRestoredPause = true;
    appState = AppState::paused;
    m_raisingRestoredPause = false;

    DiagLog::shared().log(QStringLiteral("restore"),
        QStringLiteral("timer raised paused %1:%2 mode=%3")
            .arg(m_cdTimer->mainMin().value_or(0), 2, 10, QLatin1Char('0'))
            .arg(m_cdTimer->mainSec().value_or(0), 2, 10, QLatin1Char('0'))
            .arg(type == SessionType::break_ ? QStringLiteral("break") : QStringLiteral("focus")));
}

// Repeats every 300 seconds until the cancelReminder effect drops the token; arming again replaces
// the earlier subscription.
void MainViewModel::armReminder()
{
    timerPlaySoundEach5minsIfExired = TimerPublisher { 300.0, 0.0 };
    const QPointer<MainViewModel> weak(this);
    m_timerPlaySoundEach5minsIfExiredToken
        = m_env.timers->subscribe(timerPlaySoundEach5minsIfExired(), [weak] {
              if (weak)
                  weak->reminderFired();
          });
}

void MainViewModel::reminderFired()
{
    m_env.sounds.playEndSound();
    AppDelegate *delegate = AppDelegate::shared();
    if (!delegate)
        return;
    // With the lab feature on, the notification panel blinks instead of the main window being
    // brought up.
    if (!LabFeatures::shared().isOn())
        delegate->mainWindowController().surfaceForAlarm(QStringLiteral("reminder"));
    else
        blinkNotificationPanel(*delegate);
}

} // namespace Tavelune
