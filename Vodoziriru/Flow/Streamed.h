#pragma once

#include "Vodoziriru/Flow/Signal.h"

namespace Vodoziriru::Flow {

// A value held as a signal: reading gives the signal's current value (or the
// initial one), writing updates the signal, projectedValue() is the signal.
template <class T> class Streamed
{
public:
    explicit Streamed(T wrappedValue, QueuePtr queue = nullptr)
        : m_initialValue(std::move(wrappedValue))
        , m_signal(Signal<T>::create(
              queue ? std::move(queue) : Platform::DispatchQueue::global(Platform::QoS::userInteractive),
              m_initialValue))
    { }

    T wrappedValue() const { return m_signal->currentValue().value_or(m_initialValue); }
    void setWrappedValue(const T &value) { m_signal->update(value); }
    const std::shared_ptr<Signal<T>> &projectedValue() const { return m_signal; }
    const T &initialValue() const { return m_initialValue; }

private:
    T m_initialValue;
    std::shared_ptr<Signal<T>> m_signal;
};

} // namespace Vodoziriru::Flow
