#pragma once

#include "Vodoziriru/Flow/ObservableObject.h"

#include <functional>
#include <utility>

namespace LoFiPlayerKit {

// A value property of the player's observable models. A write of an equal
// value is stored silently; a write that changes the value sends the owner's
// objectWillChange() and then runs the reaction, when one was given. Main thread.
template <class T> class Observed
{
public:
    explicit Observed(
        Vodoziriru::ObservableObject *owner, T initial = T(), std::function<void()> changed = {})
        : m_owner(owner)
        , m_value(std::move(initial))
        , m_changed(std::move(changed))
    { }

    Observed(const Observed &) = delete;
    Observed &operator=(const Observed &) = delete;

    const T &get() const { return m_value; }
    const T &operator()() const { return m_value; }
    operator const T &() const { return m_value; }

    Observed &operator=(T value)
    {
        set(std::move(value));
        return *this;
    }

    // Whether the value changed.
    bool set(T value)
    {
        if (m_value == value)
            return false;
        m_value = std::move(value);
        m_owner->sendObjectWillChange();
        if (m_changed)
            m_changed();
        return true;
    }

private:
    Vodoziriru::ObservableObject *m_owner;
    T m_value;
    std::function<void()> m_changed;
};

} // namespace LoFiPlayerKit
