/*
 * Runs submitted work on detached threads that are started on demand, with one mutex guarding the
 * queue and the counters. submit() wakes an idle worker or else tries to start one, and
 * beginBlocking() tries the same when work is waiting. Each worker takes items from the front
 * until it has idled for its full lifetime.
 */
#include "Platform/Internal/WorkerPool.h"

#include "Platform/IdleWorkerLifetime.h"

#include <chrono>
#include <thread>

namespace Platform::Internal {

namespace {
constexpr int maxThreads = 256;
thread_local WorkerPool *t_pool = nullptr;
} // namespace

WorkerPool::WorkerPool(int target)
    : m_target(target)
{
}

WorkerPool *WorkerPool::ofCurrentThread()
{
    return t_pool;
}

void WorkerPool::submit(std::function<void()> work)
{
    std::unique_lock lock(m_mutex);
    m_work.push_back(std::move(work));
    if (m_idle > 0)
        m_wake.notify_one();
    else
        startWorkerIfNeeded(lock);
}

void WorkerPool::beginBlocking()
{
    std::unique_lock lock(m_mutex);
    ++m_blocked;
    if (!m_work.empty() && m_idle == 0)
        startWorkerIfNeeded(lock);
}

void WorkerPool::endBlocking()
{
    std::lock_guard lock(m_mutex);
    // Nothing stops the surplus worker here: the pool may run above its target until workers end
    // by idling.
    --m_blocked;
}

void WorkerPool::startWorkerIfNeeded(std::unique_lock<std::mutex> &)
{
    // With a target of 4, four threads of which one is blocked count as three, so a fifth starts.
    // The second test bounds the growth when many workers block.
    if (m_threads - m_blocked >= m_target || m_threads >= maxThreads)
        return;
    ++m_threads;
    std::thread([this] { workerLoop(); }).detach();
}

void WorkerPool::workerLoop()
{
    t_pool = this;
    std::unique_lock lock(m_mutex);
    for (;;) {
        if (m_work.empty()) {
            ++m_idle;
            const bool woke = m_wake.wait_for(lock, idleWorkerLifetime, [this] { return !m_work.empty(); });
            --m_idle;
            if (!woke) {
                --m_threads;
                return;
            }
        }
        auto work = std::move(m_work.front());
        m_work.pop_front();
        lock.unlock();
        work();
        work = nullptr;
        lock.lock();
    }
}

} // namespace Platform::Internal
