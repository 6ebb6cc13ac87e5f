#pragma once

#include "Vodoziriru/Flow/Signal.h"

namespace Vodoziriru::Flow {

// The holder of one type's signal in Notifications.
template <class T> class SignalDispatcher
{
public:
    SignalDispatcher()
        : m_dispatcher(Signal<T>::create(Platform::DispatchQueue::global(Platform::QoS::normal)))
    { }

    const std::shared_ptr<Signal<T>> &dispatcher() const { return m_dispatcher; }
    void update(const T &value) { m_dispatcher->update(value); }

private:
    std::shared_ptr<Signal<T>> m_dispatcher;
};

} // namespace Vodoziriru::Flow
