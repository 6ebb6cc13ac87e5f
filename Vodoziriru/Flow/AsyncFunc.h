#pragma once

#include "Vodoziriru/Flow/Task.h"

#include <functional>
#include <memory>
#include <type_traits>

namespace Vodoziriru {

// Runs a synchronous block that returns a result as a task, at once, on the
// global queue (of the caller's quality of service), and keeps that task.
// The block may hold its worker for as long as it takes.
template <class T> class AsyncFunc
{
public:
    explicit AsyncFunc(std::function<Result<T>()> block)
        : m_task(Task<T>::run(std::move(block)))
    { }

    const std::shared_ptr<Task<T>> &task() const { return m_task; }

private:
    const std::shared_ptr<Task<T>> m_task;
};

// asyncFunc(block:): the block's result, once it has run off the calling
// thread; wait() on the returned task or subscribe to it.
template <class F> auto asyncFunc(F block)
{
    using T = typename Flow::FutureDetail::IsResult<std::invoke_result_t<F &>>::Value;
    return AsyncFunc<T>(std::function<Result<T>()>(std::move(block))).task();
}

} // namespace Vodoziriru
