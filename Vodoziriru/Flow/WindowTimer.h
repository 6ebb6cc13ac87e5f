#pragma once

#include "Vodoziriru/Flow/Queue.h"

#include <chrono>
#include <functional>

namespace Vodoziriru::Flow {

// Ends the windows of one rate limiter (debounce, throttle): runs the work on
// the queue once the interval has passed. A replacement schedule can be set,
// so that tests end windows by hand instead of waiting for real time; an empty
// function restores the real one. Each timer keeps the schedule in force when
// it was made, so a limiter made under one replacement never reaches another.
class WindowTimer
{
public:
    using Work = std::function<void()>;
    using Schedule
        = std::function<void(const QueuePtr &queue, std::chrono::microseconds interval, Work work)>;

    WindowTimer();

    void schedule(const QueuePtr &queue, std::chrono::microseconds interval, Work work) const;

    static void setSchedule(Schedule schedule);

private:
    Schedule m_schedule; // empty: real time
};

} // namespace Vodoziriru::Flow
