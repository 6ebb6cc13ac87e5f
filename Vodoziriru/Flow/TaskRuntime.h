#pragma once

#include <QtGlobal>

#include <chrono>
#include <functional>
#include <stop_token>

namespace Vodoziriru {

// The process-wide side of tasks: the stop token of the task whose operation
// runs on the calling thread, and the timer that ends task sleeps. A sleep
// never holds a thread: its end is scheduled on the timer of the dispatch
// queues. Tests may put a schedule of their own in its place and end sleeps
// by hand; an empty function restores the real one.
class TaskRuntime
{
public:
    using Work = std::function<void()>;
    using Schedule = std::function<void(std::chrono::nanoseconds delay, Work work)>;

    // Empty (never stopped) outside a task's operation.
    static std::stop_token currentStopToken();

    static void scheduleSleepEnd(quint64 nanoseconds, Work work);
    static void setSleepSchedule(Schedule schedule);

    // Makes `token` the calling thread's task token while it lives.
    class Scope
    {
    public:
        explicit Scope(std::stop_token token);
        ~Scope();
        Scope(const Scope &) = delete;
        Scope &operator=(const Scope &) = delete;

    private:
        std::stop_token m_previous;
    };
};

} // namespace Vodoziriru
