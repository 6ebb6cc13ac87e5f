/*
 * Ends a window through the schedule copied when the timer was made, or through the queue's
 * delayed dispatch if that copy is empty.
 */
#include "Vodoziriru/Flow/WindowTimer.h"

#include <mutex>

namespace Vodoziriru::Flow {

namespace {
std::mutex s_lock;
WindowTimer::Schedule &replacement()
{
    static WindowTimer::Schedule schedule;
    return schedule;
}
} // namespace

WindowTimer::WindowTimer()
{
    std::lock_guard guard(s_lock);
    m_schedule = replacement();
}

void WindowTimer::schedule(const QueuePtr &queue, std::chrono::microseconds interval, Work work) const
{
    // No method changes m_schedule after construction, so it is read without s_lock.
    if (m_schedule)
        m_schedule(queue, interval, std::move(work));
    else
        queue->asyncAfter(std::chrono::duration_cast<std::chrono::nanoseconds>(interval), std::move(work));
}

void WindowTimer::setSchedule(Schedule schedule)
{
    std::lock_guard guard(s_lock);
    replacement() = std::move(schedule);
}

} // namespace Vodoziriru::Flow
