#pragma once

#include "Tavelune/Timer/AppState.h"

#include <QLatin1StringView>
#include <QString>

#include <cstdint>

namespace Tavelune {

// One side effect of the timer, planned by TimerEffectPlanner and carried out by the
// main view model's executor. A kind plus the payload that kind carries; the fields a
// kind does not use keep their defaults, so two effects are equal exactly when they
// are the same kind with the same payload. Small and trivially copyable: effect lists
// live inline, so planning a display tick allocates nothing.
struct TimerEffect
{
    enum class Kind : std::uint8_t {
        panelFollowTimer,
        syncTickRate,
        publish,
        statsPanelPaused,
        syncSleep,
        heartbeat,
        refreshPomodoros,
        toggleBreakMode,
        resetDurationFromConfig,
        refreshClock,
        cancelReminder,
        armReminder,
        pauseCountdown,
        startCountdown,
        rearmFadeOut,
        endAlarm,
        discardPendingReview,
        hideWindow,
        showWindowHiddenOnStart,
        beginStatsSession,
        surfaceForAlarm,
        alarmSound,
        recordFocusCompleted,
        autoStop,
        blinkNotification,
        fadeOutSounds,
        expire,
    };

    Kind kind = Kind::refreshClock;
    // panelFollowTimer: the state left.
    AppState from = AppState::idle;
    // panelFollowTimer: the state entered; syncTickRate, syncSleep: the state.
    AppState to = AppState::idle;
    // statsPanelPaused: paused; heartbeat: force.
    bool flag = false;
    // publish: names the occasion only; nothing acts on it.
    QLatin1StringView occasion;

    bool operator==(const TimerEffect &) const = default;

    AppState state() const { return to; }
    bool paused() const { return flag; }
    bool force() const { return flag; }

    static constexpr TimerEffect panelFollowTimer(AppState from, AppState to)
    {
        return { Kind::panelFollowTimer, from, to };
    }
    static constexpr TimerEffect syncTickRate(AppState state)
    {
        return { Kind::syncTickRate, AppState::idle, state };
    }
    static constexpr TimerEffect publish(QLatin1StringView occasion)
    {
        return { Kind::publish, AppState::idle, AppState::idle, false, occasion };
    }
    static constexpr TimerEffect statsPanelPaused(bool paused)
    {
        return { Kind::statsPanelPaused, AppState::idle, AppState::idle, paused };
    }
    static constexpr TimerEffect syncSleep(AppState state)
    {
        return { Kind::syncSleep, AppState::idle, state };
    }
    static constexpr TimerEffect heartbeat(bool force)
    {
        return { Kind::heartbeat, AppState::idle, AppState::idle, force };
    }
    static constexpr TimerEffect refreshPomodoros() { return { Kind::refreshPomodoros }; }
    static constexpr TimerEffect toggleBreakMode() { return { Kind::toggleBreakMode }; }
    static constexpr TimerEffect resetDurationFromConfig() { return { Kind::resetDurationFromConfig }; }
    static constexpr TimerEffect refreshClock() { return { Kind::refreshClock }; }
    static constexpr TimerEffect cancelReminder() { return { Kind::cancelReminder }; }
    static constexpr TimerEffect armReminder() { return { Kind::armReminder }; }
    static constexpr TimerEffect pauseCountdown() { return { Kind::pauseCountdown }; }
    static constexpr TimerEffect startCountdown() { return { Kind::startCountdown }; }
    static constexpr TimerEffect rearmFadeOut() { return { Kind::rearmFadeOut }; }
    static constexpr TimerEffect endAlarm() { return { Kind::endAlarm }; }
    static constexpr TimerEffect discardPendingReview() { return { Kind::discardPendingReview }; }
    static constexpr TimerEffect hideWindow() { return { Kind::hideWindow }; }
    static constexpr TimerEffect showWindowHiddenOnStart() { return { Kind::showWindowHiddenOnStart }; }
    static constexpr TimerEffect beginStatsSession() { return { Kind::beginStatsSession }; }
    static constexpr TimerEffect surfaceForAlarm() { return { Kind::surfaceForAlarm }; }
    static constexpr TimerEffect alarmSound() { return { Kind::alarmSound }; }
    static constexpr TimerEffect recordFocusCompleted() { return { Kind::recordFocusCompleted }; }
    static constexpr TimerEffect autoStop() { return { Kind::autoStop }; }
    static constexpr TimerEffect blinkNotification() { return { Kind::blinkNotification }; }
    static constexpr TimerEffect fadeOutSounds() { return { Kind::fadeOutSounds }; }
    static constexpr TimerEffect expire() { return { Kind::expire }; }
};

// The kind's name, e.g. "panelFollowTimer".
QString kindName(TimerEffect::Kind kind);
// The effect as it reads in logs, e.g. "panelFollowTimer(idle, going)", "heartbeat(force: true)".
QString describe(const TimerEffect &effect);

} // namespace Tavelune
