/*
 * Turns seconds into whole nanoseconds, rounding up and saturating near the 64-bit limit.
 */
#include "Vodoziriru/Timers/TimerInterval.h"

#include <cmath>

namespace Vodoziriru {

std::chrono::nanoseconds timerInterval(double seconds)
{
    constexpr double kShortest = 1e-4;
    // Negated so that not-a-number, which fails every comparison, lands here too.
    if (!(seconds > kShortest))
        seconds = kShortest;
    const double ns = std::ceil(seconds * 1e9);
    if (ns >= 9.2e18)
        return std::chrono::nanoseconds::max();
    return std::chrono::nanoseconds(std::int64_t(ns));
}

} // namespace Vodoziriru
