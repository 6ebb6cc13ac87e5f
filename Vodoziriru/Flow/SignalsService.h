#pragma once

#include "Vodoziriru/Flow/TypeKeyedTable.h"

#include <memory>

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
    using Notifier = TypeKeyedTable::Notifier;

    explicit SignalsService(QueuePtr queue);

    // The process-wide service on the global default queue; it can be replaced.
    static std::shared_ptr<SignalsService> shared();
    static void setShared(std::shared_ptr<SignalsService> service);

    const QueuePtr &queue() const { return m_queue; }

    template <class T> void send(const T &signal) { signalFor<T>()->update(signal); }

    // Fires the type's subscribe notifier, if any, then returns the type's signal.
    template <class T> std::shared_ptr<Signal<T>> subscribeFor()
    {
        m_table.notifySubscribed(typeid(T));
        return signalFor<T>();
    }

    template <class T> std::shared_ptr<Notifier> onSubscribe() { return m_table.notifier(typeid(T), m_queue); }

private:
    template <class T> std::shared_ptr<Signal<T>> signalFor()
    {
        return m_table.entry<Signal<T>>([this] { return Signal<T>::create(m_queue); });
    }

    QueuePtr m_queue;
    TypeKeyedTable m_table;
};

} // namespace Vodoziriru::Flow
