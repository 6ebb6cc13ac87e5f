#pragma once

#include "Vodoziriru/Flow/SignalDispatcher.h"

#include <memory>
#include <mutex>
#include <typeindex>
#include <unordered_map>
#include <variant>

namespace Vodoziriru::Flow {

// A second type-keyed bus of the same shape as SignalsService, keeping each
// type's signal in a SignalDispatcher on the global default queue.
class Notifications
{
public:
    using Notifier = Signal<std::monostate>;

    Notifications() = default;

    // The process-wide instance; it can be replaced.
    static std::shared_ptr<Notifications> main();
    static void setMain(std::shared_ptr<Notifications> notifications);

    template <class T> void send(const T &notice) { dispatcherFor<T>()->update(notice); }

    template <class T> std::shared_ptr<Signal<T>> subscribeFor()
    {
        if (const auto notifier = existingNotifier(typeid(T)))
            notifier->update(std::monostate());
        return dispatcherFor<T>()->dispatcher();
    }

    template <class T> std::shared_ptr<Notifier> onSubscribe() { return notifierFor(typeid(T)); }

    template <class T> std::shared_ptr<SignalDispatcher<T>> dispatcherFor()
    {
        std::lock_guard guard(m_lock);
        auto &slot = m_dispatchers[typeid(T)];
        if (!slot)
            slot = std::make_shared<SignalDispatcher<T>>();
        return std::static_pointer_cast<SignalDispatcher<T>>(slot);
    }

private:
    std::shared_ptr<Notifier> existingNotifier(std::type_index type);
    std::shared_ptr<Notifier> notifierFor(std::type_index type);

    std::mutex m_lock;
    std::unordered_map<std::type_index, std::shared_ptr<void>> m_dispatchers;
    std::unordered_map<std::type_index, std::shared_ptr<Notifier>> m_subscribeNotifiers;
};

} // namespace Vodoziriru::Flow
