#pragma once

#include "Vodoziriru/Extensions/Error.h"
#include "Vodoziriru/Flow/FlowRetainer.h"
#include "Vodoziriru/Flow/FutureID.h"
#include "Vodoziriru/Flow/Handler.h"
#include "Vodoziriru/Flow/Signal.h"
#include "Vodoziriru/Flow/WeakRef.h"
#include "Vodoziriru/Locks/LockedVar.h"

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <type_traits>
#include <vector>

namespace Vodoziriru::Flow {

class Pool;

template <class T> class Future;

namespace FutureDetail {
template <class R> struct IsResult : std::false_type
{
};
template <class V> struct IsResult<Result<V>> : std::true_type
{
    using Value = V;
};
template <class R> struct IsFuture : std::false_type
{
};
template <class V> struct IsFuture<std::shared_ptr<Future<V>>> : std::true_type
{
    using Value = V;
};
} // namespace FutureDetail

// A one-shot asynchronous value: once, either a T or an error. It is lazy: its
// start block runs, on the future's queue, only when somebody first subscribes
// to it while pending or waits on it. Handlers receive the outcome exactly once,
// asynchronously on their queue, also when subscribed after completion. Derived
// futures (map, flatMap, flatMapError) are kept alive by their source, which
// they refer to only weakly. A future with no value type uses std::monostate.
template <class T> class Future : public FlowRetainer, public std::enable_shared_from_this<Future<T>>
{
public:
    using Ptr = std::shared_ptr<Future>;
    using Start = std::function<void(const Ptr &)>;

    // Prefer the static makers; a null queue is the global default queue.
    Future(QueuePtr queue, Start block)
        : m_id { QUuid::createUuid() }
        , m_queue(queue ? std::move(queue) : Platform::DispatchQueue::global(Platform::QoS::normal))
        , m_block(std::move(block))
    { }

    // The block either receives the future and completes it sooner or later,
    // or takes nothing and returns the result.
    template <class F> static Ptr create(QueuePtr queue, F block)
    {
        if constexpr (std::is_invocable_v<F &>) {
            return std::make_shared<Future>(
                std::move(queue), [block = std::move(block)](const Ptr &f) mutable { f->complete(block()); });
        } else {
            return std::make_shared<Future>(std::move(queue), Start(std::move(block)));
        }
    }

    // The operation runs off the future's queue, on the global default queue;
    // its result completes the future.
    static Ptr async(QueuePtr queue, std::function<Result<T>()> operation)
    {
        return std::make_shared<Future>(std::move(queue), [operation = std::move(operation)](const Ptr &f) {
            Platform::DispatchQueue::global(Platform::QoS::normal)->async([f, operation] {
                f->complete(operation());
            });
        });
    }

    // Complete from the start; never started.
    static Ptr completed(Result<T> result, QueuePtr queue = nullptr)
    {
        auto future = std::make_shared<Future>(std::move(queue), Start());
        future->complete(std::move(result));
        return future;
    }
    static Ptr promise(QueuePtr queue = nullptr)
    {
        return std::make_shared<Future>(std::move(queue), Start());
    }
    static Ptr succeeded(T value) { return completed(Result<T>(std::move(value))); }
    static Ptr failed(Error error) { return completed(Result<T>(std::unexpected(std::move(error)))); }

    // A new pending future with the same queue and start block.
    Ptr clone() const { return std::make_shared<Future>(m_queue, m_block); }

    const FutureID &id() const { return m_id; }
    const QueuePtr &queue() const { return m_queue; }
    bool isInitiated() const
    {
        std::lock_guard guard(m_initiateLock);
        return m_isInitiated;
    }
    std::optional<Result<T>> result() const
    {
        return m_state.read([](const State &s) { return s.result; });
    }
    std::optional<T> maybeSuccess() const
    {
        const auto r = result();
        return r && *r ? std::optional<T>(**r) : std::nullopt;
    }
    std::optional<Error> maybeFailure() const
    {
        const auto r = result();
        return r && !*r ? std::optional<Error>(r->error()) : std::nullopt;
    }

    void retain(std::any object) override
    {
        m_retainer.access([&](std::vector<std::any> &list) { list.push_back(std::move(object)); });
    }

    // Stores the first result and hands it to every handler; later calls do nothing.
    void complete(Result<T> result)
    {
        auto taken = m_state.access([&](State &s) -> std::optional<State> {
            if (s.result)
                return std::nullopt;
            s.result = result;
            return s;
        });
        if (!taken)
            return;
        {
            std::lock_guard guard(m_waitLock);
        }
        m_waitCondition.notify_all();
        for (const auto &h : taken->completeHandlers)
            h->call(result);
        if (result) {
            for (const auto &h : taken->successHandlers)
                h->call(*result);
        } else {
            for (const auto &h : taken->errorHandlers)
                h->call(result.error());
        }
    }

    // Blocks until a result exists, starting the future if needed. Every thread
    // waiting at the same time is released by the completion. Never call it from
    // the future's own serial queue while it is not started.
    Result<T> wait()
    {
        if (auto r = result())
            return std::move(*r);
        initiate();
        {
            Platform::DispatchBlockingScope blocking;
            std::unique_lock lock(m_waitLock);
            m_waitCondition.wait(lock, [&] { return result().has_value(); });
        }
        if (auto r = result())
            return std::move(*r);
        return std::unexpected(WTF(QStringLiteral("F.result can't be nil WTF")));
    }

    // --- Subscriptions: a null queue is the future's own. ---

    Ptr onComplete(QueuePtr queue, std::function<void(const Result<T> &)> block)
    {
        auto h = std::make_shared<Handler<Result<T>>>(queue ? std::move(queue) : m_queue, std::move(block));
        const auto stored = m_state.access([&](State &s) {
            s.completeHandlers.push_back(h);
            return s.result;
        });
        if (stored)
            h->call(*stored);
        else
            initiate();
        return self();
    }
    Ptr onComplete(std::function<void(const Result<T> &)> block)
    {
        return onComplete(nullptr, std::move(block));
    }

    Ptr onSuccess(QueuePtr queue, std::function<void(const T &)> block)
    {
        auto h = std::make_shared<Handler<T>>(queue ? std::move(queue) : m_queue, std::move(block));
        const auto stored = m_state.access([&](State &s) {
            s.successHandlers.push_back(h);
            return s.result;
        });
        if (!stored)
            initiate();
        else if (*stored)
            h->call(**stored);
        return self();
    }
    Ptr onSuccess(std::function<void(const T &)> block) { return onSuccess(nullptr, std::move(block)); }

    Ptr onFailure(QueuePtr queue, std::function<void(const Error &)> block)
    {
        auto h = std::make_shared<Handler<Error>>(queue ? std::move(queue) : m_queue, std::move(block));
        const auto stored = m_state.access([&](State &s) {
            s.errorHandlers.push_back(h);
            return s.result;
        });
        if (!stored)
            initiate();
        else if (!*stored)
            h->call(stored->error());
        return self();
    }
    Ptr onFailure(std::function<void(const Error &)> block) { return onFailure(nullptr, std::move(block)); }

    // Context forms: the context is held weakly and the block skipped once it is gone.
    template <class Ctx, class F> Ptr onComplete(const Ctx &context, QueuePtr queue, F block)
    {
        return onComplete(std::move(queue), withContext<Result<T>>(context, std::move(block)));
    }
    template <class Ctx, class F> Ptr onSuccess(const Ctx &context, QueuePtr queue, F block)
    {
        return onSuccess(std::move(queue), withContext<T>(context, std::move(block)));
    }
    template <class Ctx, class F> Ptr onFailure(const Ctx &context, QueuePtr queue, F block)
    {
        return onFailure(std::move(queue), withContext<Error>(context, std::move(block)));
    }

    // Key-path sinks on a weakly held target: the member is T or std::optional<T>
    // (Error or std::optional<Error> for failures), or a list to append to.
    template <class Ctx, class C, class M> Ptr assign(const Ctx &on, M C::*to, QueuePtr queue)
    {
        return onSuccess(
            std::move(queue), withContext<T>(on, [to](auto &object, const T &v) { object.*to = v; }));
    }
    template <class Ctx, class C, class M> Ptr append(const Ctx &on, M C::*to, QueuePtr queue)
    {
        return onSuccess(std::move(queue),
            withContext<T>(on, [to](auto &object, const T &v) { (object.*to).push_back(v); }));
    }
    template <class Ctx, class C, class M> Ptr assignFailure(const Ctx &on, M C::*to, QueuePtr queue)
    {
        return onFailure(
            std::move(queue), withContext<Error>(on, [to](auto &object, const Error &e) { object.*to = e; }));
    }
    template <class Ctx, class C, class M> Ptr appendFailure(const Ctx &on, M C::*to, QueuePtr queue)
    {
        return onFailure(std::move(queue),
            withContext<Error>(on, [to](auto &object, const Error &e) { (object.*to).push_back(e); }));
    }

    // Forwarding: the other object is held strongly when `retain`, else weakly.
    Ptr completing(const Ptr &future, QueuePtr queue, bool retain)
    {
        return onComplete(std::move(queue),
            forward<Result<T>>(future, retain, [](Future &f, const Result<T> &r) { f.complete(r); }));
    }
    Ptr updating(const std::shared_ptr<Signal<T>> &signal, QueuePtr queue, bool retain)
    {
        return onSuccess(
            std::move(queue), forward<T>(signal, retain, [](Signal<T> &s, const T &v) { s.update(v); }));
    }
    Ptr updatingError(const std::shared_ptr<Signal<Error>> &signal, QueuePtr queue, bool retain)
    {
        return onFailure(std::move(queue),
            forward<Error>(signal, retain, [](Signal<Error> &s, const Error &e) { s.update(e); }));
    }

    // Hands a failure to the pool's error pool (defined with Pool).
    Ptr failing(const std::shared_ptr<Pool> &into);

    // --- Transforms: each returns a derived future on `queue`, else this one's. ---

    // A failure of this future is not passed on: the derived future stays pending.
    template <class F> auto map(QueuePtr queue, F block)
    {
        using U = std::decay_t<std::invoke_result_t<F &, const T &>>;
        return derive<U>(
            queue, [block = std::move(block)](const std::shared_ptr<Future<U>> &d, const T &v) mutable {
                d->complete(Result<U>(block(v)));
            });
    }

    // The block returns a Result, or a future that is waited for on the
    // handler's queue.
    template <class F> auto flatMap(QueuePtr queue, F block)
    {
        using R = std::invoke_result_t<F &, const T &>;
        if constexpr (FutureDetail::IsFuture<R>::value) {
            using U = typename FutureDetail::IsFuture<R>::Value;
            return derive<U>(
                queue, [block = std::move(block)](const std::shared_ptr<Future<U>> &d, const T &v) mutable {
                    d->complete(block(v)->wait());
                });
        } else {
            using U = typename FutureDetail::IsResult<R>::Value;
            return derive<U>(
                queue, [block = std::move(block)](const std::shared_ptr<Future<U>> &d, const T &v) mutable {
                    d->complete(block(v));
                });
        }
    }

    // The block runs off the handler's queue, on the global default queue.
    template <class F> auto mapAsync(QueuePtr queue, F block)
    {
        using U = std::decay_t<std::invoke_result_t<F &, const T &>>;
        return derive<U>(queue, [block = std::move(block)](const std::shared_ptr<Future<U>> &d, const T &v) {
            Platform::DispatchQueue::global(Platform::QoS::normal)->async([d, block, v]() mutable {
                d->complete(Result<U>(block(v)));
            });
        });
    }
    template <class F> auto flatMapAsync(QueuePtr queue, F block)
    {
        using U = typename FutureDetail::IsResult<std::invoke_result_t<F &, const T &>>::Value;
        return derive<U>(queue, [block = std::move(block)](const std::shared_ptr<Future<U>> &d, const T &v) {
            Platform::DispatchQueue::global(Platform::QoS::normal)->async([d, block, v]() mutable {
                d->complete(block(v));
            });
        });
    }

    // Recovers from a failure; a success passes unchanged. The block runs on this
    // future's queue; `queue` is only the derived future's.
    template <class F> Ptr flatMapError(QueuePtr queue, F block)
    {
        using R = std::invoke_result_t<F &, const Error &>;
        return recover(queue, [block = std::move(block)](const Ptr &d, const Error &e) mutable {
            if constexpr (FutureDetail::IsFuture<R>::value)
                d->complete(block(e)->wait());
            else
                d->complete(block(e));
        });
    }
    template <class F> Ptr flatMapErrorAsync(QueuePtr queue, F block)
    {
        return recover(queue, [block = std::move(block)](const Ptr &d, const Error &e) {
            Platform::DispatchQueue::global(Platform::QoS::normal)->async([d, block, e]() mutable {
                d->complete(block(e));
            });
        });
    }

private:
    struct State
    {
        std::optional<Result<T>> result;
        std::vector<std::shared_ptr<Handler<Result<T>>>> completeHandlers;
        std::vector<std::shared_ptr<Handler<T>>> successHandlers;
        std::vector<std::shared_ptr<Handler<Error>>> errorHandlers;
    };

    Ptr self() { return this->shared_from_this(); }

    void initiate()
    {
        m_queue->async([weak = this->weak_from_this()] {
            const auto future = weak.lock();
            if (!future)
                return;
            std::lock_guard guard(future->m_initiateLock);
            if (future->m_isInitiated)
                return;
            if (future->m_block)
                future->m_block(future);
            future->m_isInitiated = true;
        });
    }

    template <class V, class Ctx, class F>
    static std::function<void(const V &)> withContext(const Ctx &context, F block)
    {
        return [ref = weakRef(context), block = std::move(block)](const V &value) mutable {
            if (const auto ctx = strongRef(ref))
                block(*ctx, value);
        };
    }

    template <class V, class Target, class F>
    static std::function<void(const V &)> forward(const std::shared_ptr<Target> &target, bool retain, F block)
    {
        if (retain)
            return [target, block](const V &value) { block(*target, value); };
        return withContext<V>(target, std::move(block));
    }

    template <class U, class Step> std::shared_ptr<Future<U>> derive(const QueuePtr &queue, Step step)
    {
        auto derived = std::make_shared<Future<U>>(queue ? queue : m_queue,
            [source = this->weak_from_this(), queue, step = std::move(step)](
                const std::shared_ptr<Future<U>> &d) {
                const auto s = source.lock();
                if (!s)
                    return;
                s->onSuccess(queue, [d, step](const T &v) mutable { step(d, v); });
            });
        retain(derived);
        return derived;
    }

    template <class Step> Ptr recover(const QueuePtr &queue, Step step)
    {
        auto derived = std::make_shared<Future>(
            queue ? queue : m_queue, [source = this->weak_from_this(), step = std::move(step)](const Ptr &d) {
                const auto s = source.lock();
                if (!s)
                    return;
                s->onComplete(nullptr, [d, step](const Result<T> &r) mutable {
                    if (r)
                        d->complete(r);
                    else
                        step(d, r.error());
                });
            });
        retain(derived);
        return derived;
    }

    FutureID m_id;
    LockedVar<State> m_state;
    LockedVar<std::vector<std::any>> m_retainer;
    QueuePtr m_queue;
    Start m_block;
    mutable std::mutex m_initiateLock;
    bool m_isInitiated = false;
    std::mutex m_waitLock;
    std::condition_variable m_waitCondition;
};

} // namespace Vodoziriru::Flow
