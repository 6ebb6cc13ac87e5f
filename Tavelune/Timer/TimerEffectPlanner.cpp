/*
 * Decides which effects follow a state assignment, a completed state entry and a display tick, and
 * in what order. Each planner fills a fresh list from its arguments and carries nothing out
 * itself. planTransition() and planStateEntry() cover two stages of one state change, while
 * planTick() covers time passing within a state. The facts add or drop single effects without
 * reordering the rest.
 */
#include "Tavelune/Timer/TimerEffectPlanner.h"

namespace Tavelune {

using namespace Qt::StringLiterals;

namespace {

// A countdown that ran less than this never switches between focus and break.
constexpr double minSecondsForAutoSwitch = 60.0;
// An expired countdown is stopped once it has run this long in all, overtime included.
constexpr int autoStopAfterMinutes = 90;

} // namespace

TimerEffectList TimerEffectPlanner::planTransition(AppState from, AppState to, const TimerFacts &facts)
{
    using E = TimerEffect;
    TimerEffectList effects;
    // Assigning idle while already idle skips this block, so a repeated stop cannot toggle the
    // break mode a second time.
    if (to == AppState::idle && from != AppState::idle) {
        effects.append(E::refreshPomodoros());
        // A run of 59.9 s keeps the mode and one of 60 s switches it. The toggle stands before the
        // duration reset, so the mode has already changed when the reset's turn comes.
        if (facts.autoSwitchFocusBreak && facts.elapsedSec >= minSecondsForAutoSwitch)
            effects.append(E::toggleBreakMode());
        effects.append(E::resetDurationFromConfig());
        effects.append(E::refreshClock());
    }
    effects.append(E::panelFollowTimer(from, to));
    effects.append(E::syncTickRate(to));
    // An ordinary pause publishes from planStateEntry() alone; a restored one publishes here too,
    // under its own occasion.
    if (to == AppState::paused && facts.raisingRestoredPause) {
        effects.append(E::refreshPomodoros());
        effects.append(E::publish("restore"_L1));
    }
    return effects;
}

TimerEffectList TimerEffectPlanner::planStateEntry(AppState state, const TimerFacts &facts)
{
    using E = TimerEffect;
    TimerEffectList effects;
    // These two effects and the closing blinkNotification frame the list of each state. Entering
    // going with both of its conditions met gives 2 + 8 + 1 = 11 effects. Keep additions within
    // TimerEffectList::capacity, since append() drops what does not fit.
    effects.append(E::statsPanelPaused(state == AppState::paused));
    effects.append(E::syncSleep(state));
    switch (state) {
    case AppState::going:
        effects.append(E::rearmFadeOut());
        effects.append(E::endAlarm());
        if (!facts.breakModeEnabled)
            effects.append(E::discardPendingReview());
        if (facts.wndHideOnPlayPress)
            effects.append(E::hideWindow());
        effects.append(E::cancelReminder());
        effects.append(E::startCountdown());
        effects.append(E::beginStatsSession());
        effects.append(E::refreshPomodoros());
        break;
    case AppState::paused:
        effects.append(E::pauseCountdown());
        effects.append(E::publish("pause"_L1));
        effects.append(E::heartbeat(true));
        break;
    case AppState::timeExpired:
        // Auto-stop replaces surfacing the window, but not the alarm sound or the focus record:
        // both are still planned ahead of autoStop.
        if (!facts.autoStopWhenTimesUp)
            effects.append(E::surfaceForAlarm());
        effects.append(E::alarmSound());
        if (!facts.breakModeEnabled)
            effects.append(E::recordFocusCompleted());
        if (facts.autoStopWhenTimesUp)
            effects.append(E::autoStop());
        effects.append(E::armReminder());
        break;
    case AppState::idle:
        effects.append(E::cancelReminder());
        effects.append(E::refreshPomodoros());
        if (facts.hiddenOnTimerStart)
            effects.append(E::showWindowHiddenOnStart());
        break;
    }
    effects.append(E::blinkNotification());
    return effects;
}

TimerEffectList TimerEffectPlanner::planTick(
    AppState state, bool atFadePoint, bool fadeOutArmed, bool countdownExpired, int elapsedMin)
{
    using E = TimerEffect;
    TimerEffectList effects;
    if (atFadePoint && !fadeOutArmed)
        effects.append(E::fadeOutSounds());
    if (state == AppState::going || state == AppState::timeExpired)
        effects.append(E::heartbeat(false));
    // This needs going and the stop below needs timeExpired, so one tick never plans both. At 89
    // whole minutes an expired countdown carries on; at 90 it is stopped.
    if (state == AppState::going && countdownExpired)
        effects.append(E::expire());
    if (state == AppState::timeExpired && countdownExpired && elapsedMin >= autoStopAfterMinutes)
        effects.append(E::autoStop());
    return effects;
}

} // namespace Tavelune
