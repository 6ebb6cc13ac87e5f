#pragma once

namespace Tavelune {

// What the timer planners need to know beyond the states, gathered afresh by the main
// view model for every planning call so the planners themselves read nothing.
struct TimerFacts
{
    bool breakModeEnabled = false; // the current countdown is a break
    bool autoSwitchFocusBreak = false;
    bool wndHideOnPlayPress = false;
    bool hiddenOnTimerStart = false; // the main window was hidden when a countdown started
    bool autoStopWhenTimesUp = false;
    bool raisingRestoredPause = false; // a timer restored at launch is being raised paused
    double elapsedSec = 0; // the countdown's elapsed running time as of its last refresh

    bool operator==(const TimerFacts &) const = default;
};

} // namespace Tavelune
