#pragma once

#include "Vodoziriru/Flow/Cancellable.h"
#include "Vodoziriru/Flow/ObservableObject.h"
#include "Vodoziriru/Flow/Signal.h"

#include <functional>
#include <memory>
#include <mutex>
#include <type_traits>
#include <vector>

namespace Vodoziriru {

// A published property of an ObservableObject. Every assignment, also of an
// equal value, stores the value and then, in this order: sends the owner's
// objectWillChange(), emits the owner's own Qt signal when one was named, calls
// the sync subscribers (sink(), inside the assignment), and updates signal(),
// whose subscribers run later on their queue (the main queue by default).
// Assign on the owner's (main) thread; subscribe from anywhere.
template <class T> class Published
{
public:
    Published(ObservableObject *owner, T initial = T())
        : m_owner(owner)
        , m_state(std::make_shared<State>())
    {
        m_state->value = std::move(initial);
    }

    // `changed` is a signal of the owner taking nothing or the new value.
    template <class O, class S>
    requires std::derived_from<O, ObservableObject> Published(O *owner, T initial, S changed)
        : Published(owner, std::move(initial))
    {
        m_changed = [owner, changed](const T &value) {
            if constexpr (std::is_invocable_v<S, O *, const T &>)
                Q_EMIT(owner->*changed)(value);
            else
                Q_EMIT(owner->*changed)();
        };
    }

    Published(const Published &) = delete;
    Published &operator=(const Published &) = delete;

    const T &get() const { return m_state->value; }
    const T &operator()() const { return m_state->value; }
    operator const T &() const { return m_state->value; }

    Published &operator=(T value)
    {
        set(std::move(value));
        return *this;
    }

    void set(T value)
    {
        std::vector<std::shared_ptr<Sink>> sinks;
        std::shared_ptr<Flow::Signal<T>> signal;
        {
            std::lock_guard guard(m_state->lock);
            m_state->value = std::move(value);
            sinks = m_state->sinks;
            signal = m_state->signal;
        }
        const T &current = m_state->value;
        if (m_owner)
            m_owner->sendObjectWillChange();
        if (m_changed)
            m_changed(current);
        for (const auto &sink : sinks)
            sink->block(current);
        if (signal)
            signal->update(current);
    }

    // A sync subscriber: called at once with the current value, then inside
    // every assignment, until the handle is destroyed.
    std::shared_ptr<Flow::Cancellable> sink(std::function<void(const T &)> block)
    {
        auto sink = std::make_shared<Sink>(Sink { std::move(block) });
        T current;
        {
            std::lock_guard guard(m_state->lock);
            m_state->sinks.push_back(sink);
            current = m_state->value;
        }
        sink->block(current);
        return std::make_shared<Flow::Cancellable>([weak = std::weak_ptr<State>(m_state), sink] {
            if (const auto state = weak.lock()) {
                std::lock_guard guard(state->lock);
                std::erase(state->sinks, sink);
            }
        });
    }

    // The values as a signal on the main queue, holding the current value.
    std::shared_ptr<Flow::Signal<T>> signal()
    {
        std::lock_guard guard(m_state->lock);
        if (!m_state->signal)
            m_state->signal = Flow::Signal<T>::create(Platform::DispatchQueue::main(), m_state->value);
        return m_state->signal;
    }

private:
    struct Sink
    {
        std::function<void(const T &)> block;
    };
    struct State
    {
        std::mutex lock;
        T value;
        std::vector<std::shared_ptr<Sink>> sinks;
        std::shared_ptr<Flow::Signal<T>> signal;
    };

    ObservableObject *m_owner;
    std::function<void(const T &)> m_changed;
    std::shared_ptr<State> m_state;
};

} // namespace Vodoziriru
