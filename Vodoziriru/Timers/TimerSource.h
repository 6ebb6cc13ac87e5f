#pragma once

#include <chrono>
#include <functional>
#include <memory>

namespace Vodoziriru {

// Makes the timers that the timing tools run on. A timer's callback runs on the
// event loop of the thread that started it; on a thread without a running
// event loop it never fires. Tests pass their own source, so that time moves
// only when they say so.
class TimerSource
{
public:
    // Destroying a timer stops it for good; that is allowed inside its own callback.
    class Timer
    {
    public:
        virtual ~Timer() = default;
    };

    virtual ~TimerSource() = default;

    // The first fire comes one interval from now, and then every interval when
    // `repeats`; fires that were missed while the thread was busy are merged into one.
    virtual std::unique_ptr<Timer> start(
        std::chrono::nanoseconds interval, bool repeats, std::function<void()> fire)
        = 0;

    // The system's timers, on the monotonic clock.
    static TimerSource &system();
};

} // namespace Vodoziriru
