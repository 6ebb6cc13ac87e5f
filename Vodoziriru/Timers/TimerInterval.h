#pragma once

#include <chrono>

namespace Vodoziriru {

// A timer interval in seconds as the timer sources take it: zero, negative and
// unreadable intervals become 0.1 ms, the shortest a timer runs at.
std::chrono::nanoseconds timerInterval(double seconds);

} // namespace Vodoziriru
