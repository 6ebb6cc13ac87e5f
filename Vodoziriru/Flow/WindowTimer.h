#pragma once

#include "Vodoziriru/Flow/Queue.h"

#include <chrono>
#include <functional>

namespace Vodoziriru::Flow {

// Ends the windows of the rate limiters (debounce, throttle): runs the work on
// the queue once the interval has passed. A replacement schedule can be set,
// so that tests end windows by hand instead of waiting for real time; an empty
// function restores the real one.
class WindowTimer
{
public:
    using Work = std::function<void()>;
    using Schedule
        = std::function<void(const QueuePtr &queue, std::chrono::microseconds interval, Work work)>;

    static void schedule(const QueuePtr &queue, std::chrono::microseconds interval, Work work);
    static void setSchedule(Schedule schedule);
};

} // namespace Vodoziriru::Flow
