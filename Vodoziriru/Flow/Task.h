#pragma once

#include "Vodoziriru/Flow/Future+awaitResult.h"
#include "Vodoziriru/Flow/TaskRuntime.h"

#include <concepts>
#include <limits>
#include <memory>
#include <optional>
#include <stop_token>
#include <type_traits>
#include <variant>

namespace Vodoziriru {

// An unstructured asynchronous task: an operation that starts at once on a
// queue and ends in a value or an error, with cooperative cancellation. The
// operation may take the task's std::stop_token; TaskRuntime::currentStopToken()
// also gives it while the operation runs, so sleeps inside it end early on
// cancel(). The outcome is kept: wait() hands it back (blocking; on the main
// thread while serving the main queue), onComplete() delivers it to a queue.
// A task without a value (Task<>) carries the sleeps.
template <class T = std::monostate> class Task final : public std::enable_shared_from_this<Task<T>>
{
public:
    using Ptr = std::shared_ptr<Task>;

    // Task(priority:operation:). The operation returns a Result<T> (or a T);
    // it runs on `queue`, else on the global queue of the calling queue's
    // quality of service (the default quality off any queue).
    template <class F> static Ptr run(F operation, Flow::QueuePtr queue = nullptr)
    {
        auto task = Ptr(new Task(queue ? std::move(queue) : inheritedQueue()));
        task->m_future->queue()->async([future = task->m_future, token = task->m_stop.get_token(),
                                           operation = std::move(operation)]() mutable {
            const TaskRuntime::Scope scope(token);
            future->complete(invoke(operation, token));
        });
        return task;
    }

    // Asks the operation to stop; what it does about it is its own affair.
    void cancel() { m_stop.request_stop(); }
    bool isCancelled() const { return m_stop.stop_requested(); }
    std::stop_token stopToken() const { return m_stop.get_token(); }

    // The outcome once there is one, without waiting.
    std::optional<Result<T>> result() const { return m_future->result(); }
    const std::shared_ptr<Flow::Future<T>> &future() const { return m_future; }

    // Awaits the outcome. Refused while the task waits to run on the serial
    // queue whose work is calling: it could never start. The main queue is
    // served by the wait itself.
    Result<T> wait() const
    {
        const auto &queue = m_future->queue();
        if (!m_future->result() && queue->isSerial() && !queue->isMain() && queue->isCurrent())
            return std::unexpected(
                WTF(QStringLiteral("waiting for a task on \"%1\" from that queue would never return")
                        .arg(queue->label())));
        return Flow::awaitResult(m_future);
    }

    // The outcome, on `queue` (the task's own when null).
    Ptr onComplete(Flow::QueuePtr queue, std::function<void(const Result<T> &)> block)
    {
        m_future->onComplete(std::move(queue), std::move(block));
        return this->shared_from_this();
    }

    // --- Sleeps: end after the duration, or at once when the token stops (the
    // calling task's token by default). Never an error for a cancelled sleep;
    // a duration that is negative, not finite or beyond 2^64 nanoseconds is
    // refused with an error and does not pause. ---

    // Task.sleep(nanoseconds:)
    static Ptr sleep(quint64 nanoseconds,
        std::stop_token token = TaskRuntime::currentStopToken()) requires std::same_as<T, std::monostate>
    {
        auto task = Ptr(new Task(Platform::DispatchQueue::global()));
        auto sleeping = std::make_shared<Sleeping>();
        sleeping->done = task->m_future;
        // The callback runs at once when the token has already stopped.
        sleeping->onStop.emplace(std::move(token), [weak = std::weak_ptr(task->m_future)] {
            if (const auto done = weak.lock())
                done->complete(std::monostate());
        });
        if (!task->m_future->result())
            TaskRuntime::scheduleSleepEnd(
                nanoseconds, [sleeping] { sleeping->done->complete(std::monostate()); });
        return task;
    }

    // Task.sleep(sec:)
    static Ptr sleepSec(double sec,
        std::stop_token token = TaskRuntime::currentStopToken()) requires std::same_as<T, std::monostate>
    {
        return sleepFor(sec * 1e9, std::move(token));
    }

    // Task.sleep(ms:)
    static Ptr sleepMs(quint64 ms,
        std::stop_token token = TaskRuntime::currentStopToken()) requires std::same_as<T, std::monostate>
    {
        if (ms > std::numeric_limits<quint64>::max() / 1'000'000)
            return refused();
        return sleep(ms * 1'000'000, std::move(token));
    }

    // Task.sleep(mins:)
    static Ptr sleepMins(double mins,
        std::stop_token token = TaskRuntime::currentStopToken()) requires std::same_as<T, std::monostate>
    {
        return sleepFor(mins * 60 * 1e9, std::move(token));
    }

private:
    struct Sleeping
    {
        std::shared_ptr<Flow::Future<T>> done;
        std::optional<std::stop_callback<std::function<void()>>> onStop;
    };

    explicit Task(Flow::QueuePtr queue)
        : m_future(Flow::Future<T>::promise(std::move(queue)))
    { }

    static Flow::QueuePtr inheritedQueue()
    {
        const auto current = Platform::DispatchQueue::current();
        return Platform::DispatchQueue::global(current ? current->qos() : Platform::QoS::normal);
    }

    template <class F> static Result<T> invoke(F &operation, const std::stop_token &token)
    {
        if constexpr (std::is_invocable_v<F &, std::stop_token>)
            return Result<T>(operation(token));
        else
            return Result<T>(operation());
    }

    static Ptr sleepFor(double nanoseconds, std::stop_token token)
    {
        // 2^64 itself is the first double out of range.
        if (!(nanoseconds >= 0) || !(nanoseconds < 18446744073709551616.0))
            return refused();
        return sleep(quint64(nanoseconds), std::move(token));
    }

    static Ptr refused()
    {
        auto task = Ptr(new Task(Platform::DispatchQueue::global()));
        task->m_future->complete(wtf(QStringLiteral("sleep duration out of range")));
        return task;
    }

    std::stop_source m_stop;
    std::shared_ptr<Flow::Future<T>> m_future;
};

} // namespace Vodoziriru
