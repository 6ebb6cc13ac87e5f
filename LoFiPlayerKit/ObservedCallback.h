#pragma once

#include "Vodoziriru/Flow/ObservableObject.h"

#include <functional>
#include <utility>

namespace LoFiPlayerKit {

template <class Signature> class ObservedCallback;

// A callback property of the player's observable models: every assignment,
// also of the same callback or of none over none, sends the owner's
// objectWillChange(). Main thread.
template <class R, class... Args> class ObservedCallback<R(Args...)>
{
public:
    using Function = std::function<R(Args...)>;

    explicit ObservedCallback(Vodoziriru::ObservableObject *owner)
        : m_owner(owner)
    { }

    ObservedCallback(const ObservedCallback &) = delete;
    ObservedCallback &operator=(const ObservedCallback &) = delete;

    ObservedCallback &operator=(Function function)
    {
        m_function = std::move(function);
        m_owner->sendObjectWillChange();
        return *this;
    }

    explicit operator bool() const { return bool(m_function); }
    R operator()(Args... args) const { return m_function(std::forward<Args>(args)...); }

private:
    Vodoziriru::ObservableObject *m_owner;
    Function m_function;
};

} // namespace LoFiPlayerKit
