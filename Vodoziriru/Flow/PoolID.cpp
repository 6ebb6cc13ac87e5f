#include "Vodoziriru/Flow/PoolID.h"

#include "Vodoziriru/Flow/Pool.h"
#include "Vodoziriru/Locks/UnfairLock.h"

#include <unordered_map>

namespace Vodoziriru::Flow {

std::shared_ptr<Pool> PoolID::pool() const
{
    // Never emptied, and never destroyed: shared pools outlive every user.
    static auto *lock = new UnfairLock;
    static auto *registry = new std::unordered_map<QString, std::shared_ptr<Pool>>;
    // Made under the lock, so one identifier yields exactly one pool.
    return lock->locked([&] {
        auto &slot = (*registry)[id];
        if (!slot)
            slot = Pool::create(Platform::DispatchQueue::global(Platform::QoS::normal));
        return slot;
    });
}

} // namespace Vodoziriru::Flow
