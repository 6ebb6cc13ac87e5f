#include "Vodoziriru/Flow/SignalsService.h"

namespace Vodoziriru::Flow {

namespace {
std::mutex s_sharedLock;
std::shared_ptr<SignalsService> &sharedSlot()
{
    static std::shared_ptr<SignalsService> service;
    return service;
}
} // namespace

SignalsService::SignalsService(QueuePtr queue)
    : m_queue(std::move(queue))
{ }

std::shared_ptr<SignalsService> SignalsService::shared()
{
    std::lock_guard guard(s_sharedLock);
    auto &slot = sharedSlot();
    if (!slot)
        slot = std::make_shared<SignalsService>(Platform::DispatchQueue::global(Platform::QoS::normal));
    return slot;
}

void SignalsService::setShared(std::shared_ptr<SignalsService> service)
{
    std::lock_guard guard(s_sharedLock);
    sharedSlot() = std::move(service);
}

std::shared_ptr<SignalsService::Notifier> SignalsService::existingNotifier(std::type_index type)
{
    std::lock_guard guard(m_lock);
    const auto it = m_subscribeNotifiers.find(type);
    return it == m_subscribeNotifiers.end() ? nullptr : it->second;
}

std::shared_ptr<SignalsService::Notifier> SignalsService::notifierFor(std::type_index type)
{
    std::lock_guard guard(m_lock);
    auto &slot = m_subscribeNotifiers[type];
    if (!slot)
        slot = Notifier::create(m_queue);
    return slot;
}

} // namespace Vodoziriru::Flow
