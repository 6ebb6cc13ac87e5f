#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <queue>
#include <vector>

namespace Platform::Internal {

// One thread that calls each scheduled function at its deadline, in deadline
// order. The functions must be short: they hand work on to a queue.
class TimerThread
{
public:
    using Clock = std::chrono::steady_clock;

    static TimerThread &shared();

    void schedule(Clock::time_point deadline, std::function<void()> fire);

private:
    TimerThread();
    void loop();

    struct Entry
    {
        Clock::time_point deadline;
        unsigned long long order;
        std::function<void()> fire;
        bool operator>(const Entry &other) const
        {
            return deadline != other.deadline ? deadline > other.deadline : order > other.order;
        }
    };

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::priority_queue<Entry, std::vector<Entry>, std::greater<>> m_entries;
    unsigned long long m_nextOrder = 0;
};

} // namespace Platform::Internal
