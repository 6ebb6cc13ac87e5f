#pragma once

#include "Vodoziriru/Locks/LockingProtocol.h"

#include <mutex>

namespace Vodoziriru {

// A plain, non-recursive lock for short sections: a block run under it must not
// take it again. It is the lock of every locked field of the flow objects.
class UnfairLock final : public LockingProtocol
{
public:
    UnfairLock() = default;
    UnfairLock(const UnfairLock &) = delete;
    UnfairLock &operator=(const UnfairLock &) = delete;

    void lock() override { m_lock.lock(); }
    void unlock() override { m_lock.unlock(); }
    bool try_lock() { return m_lock.try_lock(); }

    // The same as LockingProtocol::locked, without the virtual calls.
    template <class F> decltype(auto) locked(F &&block)
    {
        std::lock_guard guard(m_lock);
        return std::forward<F>(block)();
    }

private:
    std::mutex m_lock;
};

} // namespace Vodoziriru
