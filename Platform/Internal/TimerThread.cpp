/*
 * Calls scheduled functions at their deadlines from one detached thread: schedule() pushes entries
 * into a heap under the mutex, and loop() sleeps until the top one is due, pops it and calls it.
 */
#include "Platform/Internal/TimerThread.h"

#include <thread>

#include <pthread.h>

namespace Platform::Internal {

TimerThread &TimerThread::shared()
{
    // Never destroyed: its thread outlives every static that might schedule.
    static TimerThread *instance = new TimerThread;
    return *instance;
}

TimerThread::TimerThread()
{
    std::thread([this] {
        pthread_setname_np(pthread_self(), "DispatchTimers");
        loop();
    }).detach();
}

void TimerThread::schedule(Clock::time_point deadline, std::function<void()> fire)
{
    std::lock_guard lock(m_mutex);
    // The loop sleeps towards the top entry, so only a new top has to wake it: with 50 ms pending,
    // an entry at 80 ms changes nothing.
    const bool earliest = m_entries.empty() || deadline < m_entries.top().deadline;
    m_entries.push(Entry { deadline, m_nextOrder++, std::move(fire) });
    if (earliest)
        m_wake.notify_one();
}

void TimerThread::loop()
{
    std::unique_lock lock(m_mutex);
    for (;;) {
        if (m_entries.empty()) {
            m_wake.wait(lock);
            continue;
        }
        const auto deadline = m_entries.top().deadline;
        if (Clock::now() < deadline) {
            m_wake.wait_until(lock, deadline);
            continue;
        }
        auto fire = std::move(const_cast<Entry &>(m_entries.top()).fire);
        m_entries.pop();
        // With the mutex released, a fired function can call schedule() itself; resetting it
        // before relocking keeps its captures' destructors outside the lock too.
        lock.unlock();
        fire();
        fire = nullptr;
        lock.lock();
    }
}

} // namespace Platform::Internal
