#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>

namespace Platform::Internal {

// The threads behind one global queue. A worker is started whenever work
// waits and fewer than `target` workers are running unblocked, so workers that
// block (DispatchBlockingScope) make room for new ones. Idle workers end after
// a while. Pools are never destroyed.
class WorkerPool
{
public:
    explicit WorkerPool(int target);

    void submit(std::function<void()> work);

    void beginBlocking();
    void endBlocking();

    // The pool whose worker is the calling thread, or nullptr.
    static WorkerPool *ofCurrentThread();

private:
    void startWorkerIfNeeded(std::unique_lock<std::mutex> &lock);
    void workerLoop();

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<std::function<void()>> m_work;
    int m_target;
    int m_threads = 0;
    int m_idle = 0;
    int m_blocked = 0;
};

} // namespace Platform::Internal
