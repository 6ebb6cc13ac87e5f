#pragma once

#include "Vodoziriru/Flow/Signal.h"

#include <memory>
#include <mutex>
#include <typeindex>
#include <unordered_map>
#include <variant>

namespace Vodoziriru::Flow {

// A type-keyed bus: one signal per value type, so that a component can send a
// value of a type and any other can subscribe to that type without sharing a
// particular signal. The type is the one named by the call (the template
// argument), not the dynamic type of the value. A producer can learn that
// someone subscribes to a type through onSubscribe(). Tables only grow; they
// carry a lock, so one service may be used from several threads.
class SignalsService
{
public:
    using Notifier = Signal<std::monostate>;

    explicit SignalsService(QueuePtr queue);

    // The process-wide service on the global default queue; it can be replaced.
    static std::shared_ptr<SignalsService> shared();
    static void setShared(std::shared_ptr<SignalsService> service);

    const QueuePtr &queue() const { return m_queue; }

    template <class T> void send(const T &signal) { signalFor<T>()->update(signal); }

    // Fires the type's subscribe notifier, if any, then returns the type's signal.
    template <class T> std::shared_ptr<Signal<T>> subscribeFor()
    {
        if (const auto notifier = existingNotifier(typeid(T)))
            notifier->update(std::monostate());
        return signalFor<T>();
    }

    template <class T> std::shared_ptr<Notifier> onSubscribe() { return notifierFor(typeid(T)); }

private:
    template <class T> std::shared_ptr<Signal<T>> signalFor()
    {
        std::lock_guard guard(m_lock);
        auto &slot = m_dispatchers[typeid(T)];
        if (!slot)
            slot = Signal<T>::create(m_queue);
        return std::static_pointer_cast<Signal<T>>(slot);
    }

    std::shared_ptr<Notifier> existingNotifier(std::type_index type);
    std::shared_ptr<Notifier> notifierFor(std::type_index type);

    QueuePtr m_queue;
    std::mutex m_lock;
    std::unordered_map<std::type_index, std::shared_ptr<void>> m_dispatchers;
    std::unordered_map<std::type_index, std::shared_ptr<Notifier>> m_subscribeNotifiers;
};

} // namespace Vodoziriru::Flow
