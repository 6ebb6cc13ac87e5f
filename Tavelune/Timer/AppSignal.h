#pragma once

namespace Tavelune::AppSignal::ButtonAction {

// The button actions that travel on the application signal bus.

// Take five minutes off the running countdown.
struct Minus5
{
};
// Add five minutes to the running countdown.
struct Plus5
{
};
// End the countdown and start it again from the configured length.
struct Restart
{
};
// End the countdown.
struct Stop
{
};
// End the countdown and return to idle.
struct Reset
{
};
// Set the countdown to a picked number of minutes.
struct Mins
{
    int mins = 0;
};

} // namespace Tavelune::AppSignal::ButtonAction
