#pragma once

#include "Vodoziriru/Extensions/Result+.h"

#include "Platform/DispatchQueue.h"

#include <future>
#include <memory>
#include <type_traits>
#include <utility>

// The asynchronous forms of results: each first leaves the calling thread for
// a worker of the global queue, runs there and hands the same result back,
// through the returned future or a completion called on that worker. A
// caller on the main thread waits with the future's wait_for() from its event
// loop or takes the completion form; blocking the main thread on get() is
// allowed but stalls the user interface.

namespace Vodoziriru {

namespace detail {

// Runs a caller's block; a block that gives a future is awaited, marked as a
// blocking wait so the global pool can start another worker meanwhile.
template <class F, class... Args>
void runAwaiting(F &block, Args &&...args)
{
    using R = std::invoke_result_t<F &, Args...>;
    if constexpr (std::is_void_v<R>) {
        std::invoke(block, std::forward<Args>(args)...);
    } else {
        auto pending = std::invoke(block, std::forward<Args>(args)...);
        const Platform::DispatchBlockingScope blocking;
        pending.wait();
    }
}

template <class R, class Work>
std::future<R> onGlobalQueue(Work work)
{
    // Queue work must be copyable; the state behind it need not be.
    auto promise = std::make_shared<std::promise<R>>();
    auto state = std::make_shared<Work>(std::move(work));
    std::future<R> future = promise->get_future();
    Platform::DispatchQueue::global()->async([promise, state] { promise->set_value((*state)()); });
    return future;
}

} // namespace detail

// Result.wait(): the same result, handed back from a global-queue worker.
template <class T, class E>
std::future<std::expected<T, E>> wait(std::expected<T, E> result)
{
    return detail::onGlobalQueue<std::expected<T, E>>([result = std::move(result)]() mutable {
        return std::move(result);
    });
}

// The same with a completion, called once on the worker.
template <class T, class E, class Completion>
    requires std::invocable<Completion &, std::expected<T, E>>
void wait(std::expected<T, E> result, Completion completion)
{
    auto state = std::make_shared<std::pair<std::expected<T, E>, Completion>>(std::move(result), std::move(completion));
    Platform::DispatchQueue::global()->async([state] { std::invoke(state->second, std::move(state->first)); });
}

// Result.onSuccess(_:) async: on the worker, the block runs with the value
// (and is awaited when it gives a future); the same result follows.
template <class T, class E, class F>
std::future<std::expected<T, E>> onSuccessAsync(std::expected<T, E> result, F block)
{
    return detail::onGlobalQueue<std::expected<T, E>>(
        [result = std::move(result), block = std::move(block)]() mutable {
            if (result) {
                if constexpr (std::is_void_v<T>)
                    detail::runAwaiting(block);
                else
                    detail::runAwaiting(block, std::as_const(*result));
            }
            return std::move(result);
        });
}

// Result.onFailure(_:) async: on the worker, the block runs with the error.
template <class T, class E, class F>
std::future<std::expected<T, E>> onFailureAsync(std::expected<T, E> result, F block)
{
    return detail::onGlobalQueue<std::expected<T, E>>(
        [result = std::move(result), block = std::move(block)]() mutable {
            if (!result)
                detail::runAwaiting(block, std::as_const(result.error()));
            return std::move(result);
        });
}

} // namespace Vodoziriru
