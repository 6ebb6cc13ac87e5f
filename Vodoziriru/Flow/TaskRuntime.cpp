/*
 * Keeps one stop token per thread and passes the ends of sleeps to a timer. A Scope swaps its
 * token into the thread's slot and puts the earlier one back when destroyed, so nested scopes must
 * end in reverse order, on the thread that made them. The replaceable schedule is shared by all
 * threads under one lock.
 */
#include "Vodoziriru/Flow/TaskRuntime.h"

#include "Platform/DispatchQueue.h"

#include <algorithm>
#include <mutex>

namespace Vodoziriru {

namespace {
thread_local std::stop_token t_token;

std::mutex s_lock;
TaskRuntime::Schedule &replacement()
{
    static TaskRuntime::Schedule schedule;
    return schedule;
}
} // namespace

std::stop_token TaskRuntime::currentStopToken()
{
    return t_token;
}

void TaskRuntime::scheduleSleepEnd(quint64 nanoseconds, Work work)
{
    using Clock = Platform::DispatchQueue::Clock;
    // The unsigned count reaches past what the steady clock can add to now:
    // such an end is never reached and the deadline saturates.
    const auto now = Clock::now();
    const auto room = quint64((Clock::time_point::max() - now).count());
    const auto delay = std::chrono::nanoseconds(std::chrono::nanoseconds::rep(std::min(nanoseconds, room)));

    Schedule custom;
    {
        // Copied under the lock but called after its release, so a schedule that calls back into
        // this class does not deadlock.
        std::lock_guard guard(s_lock);
        custom = replacement();
    }
    if (custom)
        custom(delay, std::move(work));
    else
        Platform::DispatchQueue::global()->asyncAfter(now + delay, std::move(work));
}

void TaskRuntime::setSleepSchedule(Schedule schedule)
{
    std::lock_guard guard(s_lock);
    replacement() = std::move(schedule);
}

TaskRuntime::Scope::Scope(std::stop_token token)
    : m_previous(std::exchange(t_token, std::move(token)))
{ }

TaskRuntime::Scope::~Scope()
{
    t_token = std::move(m_previous);
}

} // namespace Vodoziriru
