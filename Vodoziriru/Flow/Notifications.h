#pragma once

#include "Vodoziriru/Flow/SignalDispatcher.h"
#include "Vodoziriru/Flow/TypeKeyedTable.h"

#include <memory>

namespace Vodoziriru::Flow {

// A second type-keyed bus of the same shape as SignalsService, keeping each
// type's signal in a SignalDispatcher on the global default queue.
class Notifications
{
public:
    using Notifier = TypeKeyedTable::Notifier;

    Notifications() = default;

    // The process-wide instance; it can be replaced.
    static std::shared_ptr<Notifications> main();
    static void setMain(std::shared_ptr<Notifications> notifications);

    template <class T> void send(const T &notice) { dispatcherFor<T>()->update(notice); }

    template <class T> std::shared_ptr<Signal<T>> subscribeFor()
    {
        m_table.notifySubscribed(typeid(T));
        return dispatcherFor<T>()->dispatcher();
    }

    template <class T> std::shared_ptr<Notifier> onSubscribe()
    {
        return m_table.notifier(typeid(T), Platform::DispatchQueue::global(Platform::QoS::normal));
    }

    template <class T> std::shared_ptr<SignalDispatcher<T>> dispatcherFor()
    {
        return m_table.entry<SignalDispatcher<T>>([] { return std::make_shared<SignalDispatcher<T>>(); });
    }

private:
    TypeKeyedTable m_table;
};

} // namespace Vodoziriru::Flow
