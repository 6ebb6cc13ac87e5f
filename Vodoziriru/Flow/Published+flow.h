#pragma once

#include "Vodoziriru/Flow/Pool.h"
#include "Vodoziriru/Flow/Published.h"

namespace Vodoziriru::Flow {

// flow(in:): the published property's values as a signal on the global
// user-interactive queue, holding the current value at once. The subscription
// lives as long as the pool; after that, changes no longer reach the signal.
template <class T> std::shared_ptr<Signal<T>> flow(Published<T> &published, const std::shared_ptr<Pool> &in)
{
    auto signal = Signal<T>::create(Platform::DispatchQueue::global(Platform::QoS::userInteractive));
    in->retain(published.sink([signal](const T &value) { signal->update(value); }));
    return signal;
}

template <class A, class B>
std::shared_ptr<Signal<std::tuple<A, B>>> Pool::combineLatest(Published<A> &first, Published<B> &second)
{
    const auto self = shared_from_this();
    const auto a = flow(first, self);
    return combineLatest(a, flow(second, self));
}

template <class A, class B, class C>
std::shared_ptr<Signal<std::tuple<A, B, C>>> Pool::combineLatest(
    Published<A> &first, Published<B> &second, Published<C> &third)
{
    const auto self = shared_from_this();
    const auto a = flow(first, self);
    const auto b = flow(second, self);
    return combineLatest(a, b, flow(third, self));
}

} // namespace Vodoziriru::Flow
