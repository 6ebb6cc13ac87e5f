#pragma once

#include "Vodoziriru/Flow/ErrorPool.h"
#include "Vodoziriru/Flow/FCombine2.h"
#include "Vodoziriru/Flow/FCombine3.h"
#include "Vodoziriru/Flow/Future.h"
#include "Vodoziriru/Flow/FutureRef.h"
#include "Vodoziriru/Flow/SCombineLatest2.h"
#include "Vodoziriru/Flow/SCombineLatest3.h"
#include "Vodoziriru/Flow/SignalsService.h"
#include "Vodoziriru/Locks/LockedVar.h"

#include <any>
#include <memory>
#include <tuple>
#include <unordered_map>
#include <variant>
#include <vector>

namespace Vodoziriru {
template <class T> class Published;
}

namespace Vodoziriru::Flow {

// The owner of one unit of asynchronous work: it keeps the futures it made and
// the objects given to retain() alive for its own lifetime, collects errors in
// its error pool, names the queue its futures run on unless told otherwise, and
// carries a type-keyed signal service. Registering a future does not start it.
class Pool final : public ErrorFlow, public FlowRetainer, public std::enable_shared_from_this<Pool>
{
public:
    explicit Pool(QueuePtr queue);
    static std::shared_ptr<Pool> create(QueuePtr queue) { return std::make_shared<Pool>(std::move(queue)); }

    const QueuePtr &queue() const { return m_queue; }
    const std::shared_ptr<ErrorPool> &errorPool() const { return m_errorPool; }
    std::shared_ptr<SignalsService> signalsService() const { return m_signals.read(); }
    void setSignalsService(std::shared_ptr<SignalsService> service) { m_signals.write(std::move(service)); }

    bool hasRecentError() const { return m_errorPool->recentError()->currentValue().has_value(); }
    std::size_t futureCount() const;

    void retain(std::any object) override;

    // Keeps the future under its identifier until discard() or the pool's end.
    template <class T> std::shared_ptr<Future<T>> retain(const std::shared_ptr<Future<T>> &future)
    {
        auto box = std::make_shared<FutureRef>();
        box->ref = future;
        m_dic.set(future->id(), std::move(box));
        return future;
    }
    void discard(const FutureID &id);

    void append(const Error &error) override;
    void forwardErrors(const std::shared_ptr<ErrorFlow> &to) override;

    // --- Future makers: a null queue is the pool's. Each is registered. ---

    // The block returns a Result.
    template <class F> auto future(QueuePtr queue, F block)
    {
        using T = typename FutureDetail::IsResult<std::invoke_result_t<F &>>::Value;
        return retain(Future<T>::create(resolve(queue), std::move(block)));
    }

    // The block receives the future and completes it later.
    template <class T>
    std::shared_ptr<Future<T>> promise(
        QueuePtr queue, std::function<void(const std::shared_ptr<Future<T>> &)> block)
    {
        return retain(Future<T>::create(resolve(queue), std::move(block)));
    }

    // The block runs off the pool's queue and returns a value or a Result.
    template <class F> auto futureAsync(QueuePtr queue, F block)
    {
        using R = std::invoke_result_t<F &>;
        if constexpr (FutureDetail::IsResult<R>::value) {
            return retain(
                Future<typename FutureDetail::IsResult<R>::Value>::async(resolve(queue), std::move(block)));
        } else {
            using T = std::decay_t<R>;
            return retain(Future<T>::async(
                resolve(queue), [block = std::move(block)]() mutable { return Result<T>(block()); }));
        }
    }

    // The context is held weakly: the block receives it, or null once it is gone.
    // A registered starter future runs first; the returned future follows it.
    template <class C, class F> auto future(QueuePtr queue, const std::shared_ptr<C> &context, F block)
    {
        return starter(queue)->flatMap(nullptr,
            [weak = std::weak_ptr<C>(context), block = std::move(block)](
                const std::monostate &) mutable { return block(weak.lock()); });
    }

    // The context is held strongly; the block runs off the pool's queue and
    // returns a value or a Result.
    template <class C, class F> auto futureAsync(QueuePtr queue, std::shared_ptr<C> context, F block)
    {
        using R = std::invoke_result_t<F &, const std::shared_ptr<C> &>;
        return starter(queue)->flatMapAsync(nullptr,
            [context = std::move(context), block = std::move(block)](const std::monostate &) mutable {
                if constexpr (FutureDetail::IsResult<R>::value)
                    return block(context);
                else
                    return Result<std::decay_t<R>>(block(context));
            });
    }

    // --- Joiners, kept alive by the pool; once it is gone they go quiet. ---

    // The newest value of every input, sent on each input's update once every
    // input has delivered one.
    template <class A, class B>
    std::shared_ptr<Signal<std::tuple<A, B>>> combineLatest(
        const std::shared_ptr<Signal<A>> &first, const std::shared_ptr<Signal<B>> &second)
    {
        auto joiner = SCombineLatest2<A, B>::create(first, second);
        retain(joiner);
        return joiner->siganl();
    }
    template <class A, class B, class C>
    std::shared_ptr<Signal<std::tuple<A, B, C>>> combineLatest(const std::shared_ptr<Signal<A>> &first,
        const std::shared_ptr<Signal<B>> &second, const std::shared_ptr<Signal<C>> &third)
    {
        auto joiner = SCombineLatest3<A, B, C>::create(first, second, third);
        retain(joiner);
        return joiner->signal();
    }
    // Published properties, each first turned into a signal of this pool
    // (flow(in:)). Defined with flow().
    template <class A, class B>
    std::shared_ptr<Signal<std::tuple<A, B>>> combineLatest(Published<A> &first, Published<B> &second);
    template <class A, class B, class C>
    std::shared_ptr<Signal<std::tuple<A, B, C>>> combineLatest(
        Published<A> &first, Published<B> &second, Published<C> &third);

    // Succeeds with every part's value once all succeeded, fails with the first
    // failure. The parts start if pending. `queue` is the combined future's
    // (the global default queue when null); the parts are always observed on
    // the joiner's own serial queue.
    template <class A, class B>
    std::shared_ptr<Future<std::tuple<A, B>>> combine(const std::shared_ptr<Future<A>> &first,
        const std::shared_ptr<Future<B>> &second, QueuePtr queue = nullptr)
    {
        auto joiner = FCombine2<A, B>::create(first, second, nullptr, std::move(queue));
        retain(joiner);
        return joiner->final();
    }
    template <class A, class B, class C>
    std::shared_ptr<Future<std::tuple<A, B, C>>> combine(const std::shared_ptr<Future<A>> &first,
        const std::shared_ptr<Future<B>> &second, const std::shared_ptr<Future<C>> &third,
        QueuePtr queue = nullptr)
    {
        auto joiner = FCombine3<A, B, C>::create(first, second, third, nullptr, std::move(queue));
        retain(joiner);
        return joiner->final();
    }

private:
    QueuePtr resolve(const QueuePtr &queue) const { return queue ? queue : m_queue; }
    std::shared_ptr<Future<std::monostate>> starter(const QueuePtr &queue);

    std::shared_ptr<ErrorPool> m_errorPool;
    LockedVar<std::unordered_map<FutureID, std::shared_ptr<FutureRef>>> m_dic;
    LockedVar<std::vector<std::any>> m_container;
    QueuePtr m_queue;
    LockedVar<std::shared_ptr<SignalsService>> m_signals;
};

template <class T> typename Future<T>::Ptr Future<T>::failing(const std::shared_ptr<Pool> &into)
{
    return onFailure(nullptr, [weak = std::weak_ptr<Pool>(into)](const Error &error) {
        if (const auto pool = weak.lock())
            pool->errorPool()->append(error);
    });
}

template <class T>
template <class F>
typename Signal<T>::Ptr Signal<T>::onUpdateFuture(const std::shared_ptr<Pool> &in, F block)
{
    return onUpdate(
        in->queue(), [weak = std::weak_ptr<Pool>(in), block = std::move(block)](const T &value) mutable {
            if (const auto pool = weak.lock())
                pool->future(nullptr, [block, value]() mutable { return block(value); })->failing(pool);
        });
}

} // namespace Vodoziriru::Flow

#include "Vodoziriru/Flow/Published+flow.h"
