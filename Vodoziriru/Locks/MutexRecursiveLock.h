#pragma once

#include "Vodoziriru/Locks/LockingProtocol.h"

#include <mutex>

namespace Vodoziriru {

// A lock that the thread holding it may take again; for code that re-enters
// itself while locked.
class MutexRecursiveLock final : public LockingProtocol
{
public:
    MutexRecursiveLock() = default;
    MutexRecursiveLock(const MutexRecursiveLock &) = delete;
    MutexRecursiveLock &operator=(const MutexRecursiveLock &) = delete;

    void lock() override { m_lock.lock(); }
    void unlock() override { m_lock.unlock(); }

    template <class F> decltype(auto) locked(F &&block)
    {
        std::lock_guard guard(m_lock);
        return std::forward<F>(block)();
    }

private:
    std::recursive_mutex m_lock;
};

} // namespace Vodoziriru
