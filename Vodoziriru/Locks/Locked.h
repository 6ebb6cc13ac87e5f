#pragma once

#include "Vodoziriru/Locks/LockType.h"
#include "Vodoziriru/Locks/MutexRecursiveLock.h"
#include "Vodoziriru/Locks/UnfairLock.h"

#include <memory>
#include <utility>

namespace Vodoziriru {

// A value whose reads and writes take a lock of the kind chosen at
// construction; projectedValue() reaches the value without the lock.
template <class T> class Locked
{
public:
    Locked(T wrappedValue, LockType type)
        : m_lock(type == LockType::recursive
                ? std::shared_ptr<LockingProtocol>(std::make_shared<MutexRecursiveLock>())
                : std::shared_ptr<LockingProtocol>(std::make_shared<UnfairLock>()))
        , m_projectedValue(std::move(wrappedValue))
    { }

    LockingProtocol &lock() const { return *m_lock; }

    T wrappedValue() const
    {
        return m_lock->locked([&] { return m_projectedValue; });
    }
    void setWrappedValue(T value)
    {
        m_lock->locked([&] { m_projectedValue = std::move(value); });
    }

    T &projectedValue() { return m_projectedValue; }
    const T &projectedValue() const { return m_projectedValue; }

private:
    std::shared_ptr<LockingProtocol> m_lock;
    T m_projectedValue;
};

} // namespace Vodoziriru
