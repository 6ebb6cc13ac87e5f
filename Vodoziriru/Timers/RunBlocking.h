#pragma once

#include "Vodoziriru/Flow/Future+awaitResult.h"
#include "Vodoziriru/Flow/Pool.h"

#include <memory>
#include <type_traits>
#include <variant>

namespace Vodoziriru {

namespace detail {

// One blocking call: the pool that owns the call's future, on the global
// user-initiated queue, so concurrent calls never wait for each other.
template <class T> class RunBlocking
{
public:
    RunBlocking()
        : m_pool(Flow::Pool::create(Platform::DispatchQueue::global(Platform::QoS::userInitiated)))
    { }

    template <class F> Result<T> run(F operation)
    {
        auto future = m_pool->future(nullptr, [operation = std::move(operation)]() mutable {
            using R = std::invoke_result_t<F &>;
            if constexpr (std::is_void_v<R>) {
                operation();
                return Result<T>();
            } else if constexpr (std::is_same_v<R, Result<void>>) {
                if (auto r = operation(); !r)
                    return Result<T>(std::unexpected(std::move(r.error())));
                return Result<T>();
            } else {
                return Result<T>(operation());
            }
        });
        return Flow::awaitResult(future);
    }

private:
    std::shared_ptr<Flow::Pool> m_pool;
};

// What a blocking call hands back for an operation's return type: the value,
// the value of a Result, or nothing (std::monostate) for void.
template <class R> struct BlockingValue
{
    using Type = std::decay_t<R>;
};
template <> struct BlockingValue<void>
{
    using Type = std::monostate;
};
template <class V> struct BlockingValue<Result<V>>
{
    using Type = V;
};
template <> struct BlockingValue<Result<void>>
{
    using Type = std::monostate;
};

} // namespace detail

// getSyncResultFrom(_:): runs the operation on a worker of the global
// user-initiated queue and waits for it on the calling thread. The operation
// returns a value, or a Result whose failure is handed back unchanged. On the
// main thread the wait keeps serving the main queue, so an operation that needs
// main-queue work to finish still finishes; any other thread or queue that the
// operation needs must not be the caller.
template <class F> auto getSyncResultFrom(F operation)
{
    using T = typename detail::BlockingValue<std::invoke_result_t<F &>>::Type;
    return detail::RunBlocking<T>().run(std::move(operation));
}

// getSyncResultFromR(_:): the same for an operation that cannot fail.
template <class F>
requires(!Flow::FutureDetail::IsResult<std::invoke_result_t<F &>>::value) auto getSyncResultFromR(F operation)
{
    return getSyncResultFrom(std::move(operation));
}

} // namespace Vodoziriru
