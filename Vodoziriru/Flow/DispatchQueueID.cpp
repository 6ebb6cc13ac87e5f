/*
 * Finds a serial queue by name in a locked registry, making it on first use.
 */
#include "Vodoziriru/Flow/DispatchQueueID.h"

#include "Vodoziriru/Locks/UnfairLock.h"

#include <unordered_map>

namespace Vodoziriru {

Flow::QueuePtr DispatchQueueID::queue() const
{
    // Never deleted, so queues can still be looked up during static destruction.
    static auto *lock = new UnfairLock;
    static auto *registry = new std::unordered_map<QString, Flow::QueuePtr>;
    return lock->locked([&] {
        auto &slot = (*registry)[id];
        if (!slot)
            slot = Platform::DispatchQueue::makeSerial(id, Platform::QoS::userInitiated);
        return slot;
    });
}

} // namespace Vodoziriru
