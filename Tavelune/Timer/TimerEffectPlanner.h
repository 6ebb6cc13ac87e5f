#pragma once

#include "Tavelune/Timer/AppState.h"
#include "Tavelune/Timer/TimerEffectList.h"
#include "Tavelune/Timer/TimerFacts.h"

namespace Tavelune {

// The three pure planners of the timer: what just happened, plus the facts handed in,
// becomes the ordered list of effects to carry out. They read and keep nothing, so the
// same inputs always give the same list.
class TimerEffectPlanner
{
public:
    // For every assignment of the application state, also of an unchanged one.
    static TimerEffectList planTransition(AppState from, AppState to, const TimerFacts &facts);
    // For a state once its assignment has completed.
    static TimerEffectList planStateEntry(AppState state, const TimerFacts &facts);
    // For one display tick, after the countdown figures were refreshed. atFadePoint: the
    // countdown shows 0:10; elapsedMin: whole minutes of running time since the start.
    static TimerEffectList planTick(
        AppState state, bool atFadePoint, bool fadeOutArmed, bool countdownExpired, int elapsedMin);
};

} // namespace Tavelune
