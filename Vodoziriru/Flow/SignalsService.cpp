/*
 * Keeps the process-wide service in a single function-local static slot, which shared() reads,
 * supplying a factory for a service on the global normal-quality queue, and setShared()
 * overwrites.
 */
#include "Vodoziriru/Flow/SignalsService.h"

namespace Vodoziriru::Flow {

namespace {
ReplaceableShared<SignalsService> &sharedSlot()
{
    static ReplaceableShared<SignalsService> slot;
    return slot;
}
} // namespace

SignalsService::SignalsService(QueuePtr queue)
    : m_queue(std::move(queue))
{ }

std::shared_ptr<SignalsService> SignalsService::shared()
{
    return sharedSlot().get(
        [] { return std::make_shared<SignalsService>(Platform::DispatchQueue::global(Platform::QoS::normal)); });
}

void SignalsService::setShared(std::shared_ptr<SignalsService> service)
{
    sharedSlot().set(std::move(service));
}

} // namespace Vodoziriru::Flow
