#pragma once

#include "Vodoziriru/Flow/AfterThrottling.h"
#include "Vodoziriru/Flow/AnimatedStore.h"
#include "Vodoziriru/Flow/FlowRetainer.h"
#include "Vodoziriru/Flow/Handler.h"
#include "Vodoziriru/Flow/Queue.h"
#include "Vodoziriru/Flow/WeakRef.h"
#include "Vodoziriru/Locks/LockedVar.h"

#include <any>
#include <concepts>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <type_traits>
#include <vector>

namespace Vodoziriru::Flow {

class Pool;
template <class T> class ThrottleEventSourceHelper;
template <class T> class DebounceEventSourceHelper;

// A stream of values that remembers the last one (its replay buffer). Every
// subscriber first receives the buffered value, then each new one, always
// asynchronously on the queue it chose; nothing runs inside update() or inside
// a subscription call. Subscriptions last as long as the signal; those that
// name a context or target hold it weakly and go quiet once it is gone.
// Subscription forms return the signal itself; operators return a new signal
// that the source keeps alive.
template <class T> class Signal : public FlowRetainer, public std::enable_shared_from_this<Signal<T>>
{
public:
    using Ptr = std::shared_ptr<Signal>;
    using Block = std::function<void(const T &)>;

    Signal(QueuePtr queue, std::optional<T> update)
        : m_queue(std::move(queue))
    {
        if (update)
            this->update(*update);
    }

    static Ptr create(QueuePtr queue, std::optional<T> update = std::nullopt)
    {
        return std::make_shared<Signal>(std::move(queue), std::move(update));
    }

    const QueuePtr &queue() const { return m_queue; }

    std::optional<T> currentValue() const { return m_update.read(); }
    void clearBuffer() { m_update.write(std::nullopt); }

    void update(const T &value)
    {
        // Storing the value and handing it to the handlers is one step against
        // subscribe(), so a new subscriber gets a value once and in order.
        std::lock_guard publishing(m_publishing);
        m_update.write(value);
        const auto handlers = m_updateHandlers.read();
        for (const auto &handler : *handlers)
            handler->call(value);
    }

    void retain(std::any object) override
    {
        m_retainer.access([&](std::vector<std::any> &list) { list.push_back(std::move(object)); });
    }

    Ptr startWith(const T &value)
    {
        update(value);
        return self();
    }

    // The common subscription step: a null queue means the signal's own.
    Ptr subscribe(QueuePtr queue, Block block)
    {
        auto handler = std::make_shared<Handler<T>>(queue ? std::move(queue) : m_queue, std::move(block));
        std::lock_guard publishing(m_publishing);
        m_updateHandlers.access([&](HandlerList &list) {
            auto next = std::make_shared<std::vector<std::shared_ptr<Handler<T>>>>(*list);
            next->push_back(handler);
            list = std::move(next);
        });
        if (const auto buffered = m_update.read())
            handler->call(*buffered);
        return self();
    }

    Ptr onUpdate(Block block) { return subscribe(nullptr, std::move(block)); }
    Ptr onUpdate(QueuePtr queue, Block block) { return subscribe(std::move(queue), std::move(block)); }

    // The block receives (context&, value) while the context exists.
    template <class Ctx, class F> Ptr onUpdate(const Ctx &context, QueuePtr queue, F block)
    {
        return subscribe(
            std::move(queue), [ref = weakRef(context), block = std::move(block)](const T &value) {
                if (const auto ctx = strongRef(ref))
                    block(*ctx, value);
            });
    }

    // Stores each value into a member (of type T or std::optional<T>) of a weakly
    // held object.
    template <class Ctx, class C, class M> Ptr assign(const Ctx &on, M C::*to, QueuePtr queue)
    {
        return subscribe(std::move(queue), [ref = weakRef(on), to](const T &value) {
            if (const auto object = strongRef(ref))
                (*object).*to = value;
        });
    }

    // As assign(), then asks the user interface to animate the change.
    template <class Ctx, class C, class M> Ptr assignAnimated(const Ctx &on, M C::*to, QueuePtr queue)
    {
        return subscribe(std::move(queue), [ref = weakRef(on), to](const T &value) {
            if (const auto object = strongRef(ref)) {
                (*object).*to = value;
                animateStore(qobjectOf(&*object));
            }
        });
    }

    template <class Ctx, class C, class M> Ptr append(const Ctx &on, M C::*to, QueuePtr queue)
    {
        return subscribe(std::move(queue), [ref = weakRef(on), to](const T &value) {
            if (const auto object = strongRef(ref))
                ((*object).*to).push_back(value);
        });
    }

    // Passes each value on to another signal, held strongly when `retain`.
    Ptr updating(const Ptr &signal, QueuePtr queue, bool retain)
    {
        if (retain)
            return subscribe(std::move(queue), [signal](const T &value) { signal->update(value); });
        return subscribe(std::move(queue), [weak = std::weak_ptr<Signal>(signal)](const T &value) {
            if (const auto target = weak.lock())
                target->update(value);
        });
    }

    // Every value becomes a future of the pool running block(value), whose
    // failure goes to the pool's error pool; values are dropped once the pool is
    // gone. The futures are made on the pool's queue in the order the values
    // came, so a serial pool runs them in that order whatever queue this signal
    // delivers on. Defined with Pool.
    template <class F> Ptr onUpdateFuture(const std::shared_ptr<Pool> &in, F block);

    // --- Operators: each makes a new signal with an empty buffer. ---

    template <class F> auto map(QueuePtr queue, F block)
    {
        using U = std::decay_t<std::invoke_result_t<F &, const T &>>;
        auto result = Signal<U>::create(queue ? std::move(queue) : m_queue);
        subscribe(nullptr,
            [result, block = std::move(block)](const T &value) mutable { result->update(block(value)); });
        return result;
    }
    template <class F> auto map(F block) { return map(nullptr, std::move(block)); }

    // The context is held strongly: the block never runs without it.
    template <class C, class F> auto map(std::shared_ptr<C> context, QueuePtr queue, F block)
    {
        using U = std::decay_t<std::invoke_result_t<F &, C &, const T &>>;
        auto result = Signal<U>::create(queue ? std::move(queue) : m_queue);
        subscribe(nullptr,
            [result, context = std::move(context), block = std::move(block)](
                const T &value) mutable { result->update(block(*context, value)); });
        return result;
    }

    template <class F> Ptr filter(QueuePtr queue, F block)
    {
        auto result = create(queue ? queue : m_queue);
        subscribe(std::move(queue), [result, block = std::move(block)](const T &value) mutable {
            if (block(value))
                result->update(value);
        });
        return result;
    }
    template <class F> Ptr filter(F block) { return filter(nullptr, std::move(block)); }

    // The context is held weakly; once it is gone nothing passes.
    template <class Ctx, class F> Ptr filter(const Ctx &context, QueuePtr queue, F block)
    {
        auto result = create(queue ? queue : m_queue);
        subscribe(std::move(queue),
            [result, ref = weakRef(context), block = std::move(block)](const T &value) mutable {
                if (const auto ctx = strongRef(ref); ctx && block(*ctx, value))
                    result->update(value);
            });
        return result;
    }

    // Every value after the first `first`. The counter is unlocked: use it with a
    // serial queue.
    Ptr skip(int first, QueuePtr queue)
    {
        auto result = create(queue ? queue : m_queue);
        subscribe(std::move(queue), [result, counter = std::make_shared<int>(first)](const T &value) {
            if (--*counter < 0)
                result->update(value);
        });
        return result;
    }

    Ptr skip(int first)
    {
        auto result = create(m_queue);
        subscribe(nullptr, [result, counter = std::make_shared<LockedVar<int>>(first)](const T &value) {
            const bool drop = counter->access([](int &left) {
                if (left < 1)
                    return false;
                --left;
                return true;
            });
            if (!drop)
                result->update(value);
        });
        return result;
    }

    Ptr skipFirst() { return skip(1); }

    // Passes a value when it differs from the result's own buffered value.
    Ptr distinct() requires std::equality_comparable<T>
    {
        auto result = create(m_queue);
        subscribe(nullptr, [result](const T &value) {
            const auto last = result->currentValue();
            if (!last || !(*last == value))
                result->update(value);
        });
        return result;
    }

    // The first value after a quiet period passes at once; during the window
    // that follows only the latest is kept and passes when the window ends.
    Ptr debounce(double interval);
    // As debounce(), with `after` deciding which value of the window passes.
    Ptr throttle(double interval, AfterThrottling after);

private:
    using HandlerList = std::shared_ptr<const std::vector<std::shared_ptr<Handler<T>>>>;

    Ptr self() { return this->shared_from_this(); }

    template <class O> static QObject *qobjectOf(O *object)
    {
        if constexpr (std::is_base_of_v<QObject, O>)
            return object;
        else
            return nullptr;
    }

    LockedVar<std::vector<std::any>> m_retainer;
    LockedVar<std::optional<T>> m_update;
    std::mutex m_publishing; // taken before the locks of the value and the handlers
    QueuePtr m_queue;
    LockedVar<HandlerList> m_updateHandlers {
        std::make_shared<const std::vector<std::shared_ptr<Handler<T>>>>()
    };
};

} // namespace Vodoziriru::Flow

#include "Vodoziriru/Flow/DebounceEventSourceHelper.h"

namespace Vodoziriru::Flow {

template <class T> typename Signal<T>::Ptr Signal<T>::debounce(double interval)
{
    auto stage = std::make_shared<DebounceEventSourceHelper<T>>(interval, Platform::QoS::userInteractive);
    retain(stage);
    onUpdate(std::weak_ptr<ThrottleEventSourceHelper<T>>(stage), nullptr,
        [](ThrottleEventSourceHelper<T> &s, const T &value) { s.update(value); });
    return stage->destination();
}

template <class T> typename Signal<T>::Ptr Signal<T>::throttle(double interval, AfterThrottling after)
{
    auto stage
        = std::make_shared<ThrottleEventSourceHelper<T>>(after, interval, Platform::QoS::userInteractive);
    retain(stage);
    onUpdate(std::weak_ptr<ThrottleEventSourceHelper<T>>(stage), nullptr,
        [](ThrottleEventSourceHelper<T> &s, const T &value) { s.update(value); });
    return stage->destination();
}

} // namespace Vodoziriru::Flow
