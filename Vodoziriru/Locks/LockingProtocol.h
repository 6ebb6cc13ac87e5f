#pragma once

#include <type_traits>
#include <utility>

namespace Vodoziriru {

// What every lock of the framework offers: take it for the length of one block.
// The block's value is returned; the lock is released however the block ends.
class LockingProtocol
{
public:
    virtual ~LockingProtocol() = default;

    virtual void lock() = 0;
    virtual void unlock() = 0;

    template <class F> decltype(auto) locked(F &&block)
    {
        struct Guard
        {
            LockingProtocol &l;
            ~Guard() { l.unlock(); }
        };
        lock();
        Guard guard { *this };
        return std::forward<F>(block)();
    }
};

} // namespace Vodoziriru
