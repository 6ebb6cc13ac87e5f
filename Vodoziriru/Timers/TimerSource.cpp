/*
 * Supplies the shared system timer source, a stateless adapter that hands each request to
 * RunLoopTimer.
 */
#include "Vodoziriru/Timers/TimerSource.h"

#include "Vodoziriru/Timers/RunLoopTimer.h"

namespace Vodoziriru {

TimerSource &TimerSource::system()
{
    struct System final : TimerSource
    {
        std::unique_ptr<Timer> start(
            std::chrono::nanoseconds interval, bool repeats, std::function<void()> fire) override
        {
            return RunLoopTimer::after(interval, repeats, std::move(fire));
        }
    };
    // Built on first use, and once even if threads race.
    static System source;
    return source;
}

} // namespace Vodoziriru
