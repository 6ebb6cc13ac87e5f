#include "Vodoziriru/Flow/Notifications.h"

namespace Vodoziriru::Flow {

namespace {
std::mutex s_mainLock;
std::shared_ptr<Notifications> &mainSlot()
{
    static std::shared_ptr<Notifications> notifications;
    return notifications;
}
} // namespace

std::shared_ptr<Notifications> Notifications::main()
{
    std::lock_guard guard(s_mainLock);
    auto &slot = mainSlot();
    if (!slot)
        slot = std::make_shared<Notifications>();
    return slot;
}

void Notifications::setMain(std::shared_ptr<Notifications> notifications)
{
    std::lock_guard guard(s_mainLock);
    mainSlot() = std::move(notifications);
}

std::shared_ptr<Notifications::Notifier> Notifications::existingNotifier(std::type_index type)
{
    std::lock_guard guard(m_lock);
    const auto it = m_subscribeNotifiers.find(type);
    return it == m_subscribeNotifiers.end() ? nullptr : it->second;
}

std::shared_ptr<Notifications::Notifier> Notifications::notifierFor(std::type_index type)
{
    std::lock_guard guard(m_lock);
    auto &slot = m_subscribeNotifiers[type];
    if (!slot)
        slot = Notifier::create(Platform::DispatchQueue::global(Platform::QoS::normal));
    return slot;
}

} // namespace Vodoziriru::Flow
