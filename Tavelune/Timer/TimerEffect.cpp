/*
 * Writes timer effects as text for logs: kindName() finds the name by the kind's numeric value,
 * and describe() adds in parentheses the payload fields which that kind uses.
 */
#include "Tavelune/Timer/TimerEffect.h"

#include <array>

namespace Tavelune {

using namespace Qt::StringLiterals;

namespace {

// Indexed by the enum's value, so the order has to match TimerEffect::Kind entry by entry. Two
// swapped lines would still compile and give wrong names. The explicit size rejects a 28th text,
// but a missing one just leaves an empty entry at the end.
constexpr std::array<QLatin1StringView, 27> kindNames {
    "panelFollowTimer"_L1,
    "syncTickRate"_L1,
    "publish"_L1,
    "statsPanelPaused"_L1,
    "syncSleep"_L1,
    "heartbeat"_L1,
    "refreshPomodoros"_L1,
    "toggleBreakMode"_L1,
    "resetDurationFromConfig"_L1,
    "refreshClock"_L1,
    "cancelReminder"_L1,
    "armReminder"_L1,
    "pauseCountdown"_L1,
    "startCountdown"_L1,
    "rearmFadeOut"_L1,
    "endAlarm"_L1,
    "discardPendingReview"_L1,
    "hideWindow"_L1,
    "showWindowHiddenOnStart"_L1,
    "beginStatsSession"_L1,
    "surfaceForAlarm"_L1,
    "alarmSound"_L1,
    "recordFocusCompleted"_L1,
    "autoStop"_L1,
    "blinkNotification"_L1,
    "fadeOutSounds"_L1,
    "expire"_L1,
};

QString boolText(bool value)
{
    return value ? u"true"_s : u"false"_s;
}

} // namespace

QString kindName(TimerEffect::Kind kind)
{
    const auto i = std::size_t(kind);
    // A kind beyond the table gives an empty string instead of a read past its end.
    return i < kindNames.size() ? QString(kindNames[i]) : QString();
}

QString describe(const TimerEffect &effect)
{
    using K = TimerEffect::Kind;
    const QString name = kindName(effect.kind);
    switch (effect.kind) {
    case K::panelFollowTimer:
        return u"%1(%2, %3)"_s.arg(name, appStateName(effect.from), appStateName(effect.to));
    case K::syncTickRate:
    case K::syncSleep:
        return u"%1(%2)"_s.arg(name, appStateName(effect.to));
    case K::publish:
        return u"%1(\"%2\")"_s.arg(name, effect.occasion);
    case K::statsPanelPaused:
        return u"%1(%2)"_s.arg(name, boolText(effect.flag));
    case K::heartbeat:
        return u"%1(force: %2)"_s.arg(name, boolText(effect.flag));
    // A new kind with a payload also lands here, showing its name alone until it gets a case.
    default:
        return name;
    }
}

} // namespace Tavelune
