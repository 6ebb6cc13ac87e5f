#pragma once

#include "Vodoziriru/Flow/ObservableObject.h"
#include "Vodoziriru/Flow/Pool.h"
#include "Vodoziriru/Flow/PoolID.h"
#include "Vodoziriru/Locks/LockedVar.h"

#include <functional>
#include <memory>
#include <optional>

namespace Vodoziriru::Flow {

// A refreshable value: every refresh runs a block as a future of the pool,
// publishes its value on signal(), counts the refreshes in flight on
// inProgress(), hands failures to the pool's error pool and then sends
// objectWillChange() on the main thread. Refreshes are not coalesced: on a
// serial pool queue they run in call order, on a concurrent one side by side.
// The handlers hold the producer weakly; a refresh that ends after the producer
// is gone delivers nothing, though its future still runs in the pool.
template <class T>
class Producer final : public ObservableObject, public std::enable_shared_from_this<Producer<T>>
{
public:
    using Block = std::function<Result<T>()>;

    // init(poolID:)
    static std::shared_ptr<Producer> create(const PoolID &poolID) { return create(poolID.pool(), {}); }
    // init(poolID:block:)
    static std::shared_ptr<Producer> create(const PoolID &poolID, Block block)
    {
        return create(poolID.pool(), std::move(block));
    }
    // init(pool:block:)
    static std::shared_ptr<Producer> create(std::shared_ptr<Pool> pool, Block block)
    {
        return makeObservable<Producer>(std::move(pool), std::move(block));
    }

    // Made through create(); public for makeObservable.
    Producer(std::shared_ptr<Pool> pool, Block block)
        : m_pool(std::move(pool))
        , m_signal(Signal<T>::create(m_pool->queue()))
        , m_inProgress(Signal<int>::create(m_pool->queue(), 0))
        , m_block(std::move(block))
    { }

    const std::shared_ptr<Pool> &pool() const { return m_pool; }
    const std::shared_ptr<Signal<T>> &signal() const { return m_signal; }
    // The number of refreshes in flight; 0 from the start.
    const std::shared_ptr<Signal<int>> &inProgress() const { return m_inProgress; }

    Block block() const { return m_block.read(); }
    void setBlock(Block block) { m_block.write(std::move(block)); }

    // The last value produced.
    std::optional<T> value() const { return m_signal->currentValue(); }

    // Runs the stored block; without one, a future that failed already, and
    // nothing is counted or reported.
    std::shared_ptr<Future<T>> refresh()
    {
        if (auto stored = block())
            return refresh(std::move(stored));
        return Future<T>::failed(Error::make(0, QStringLiteral("block not provided for Flow.Producer")));
    }

    // Runs the given block once in place of the stored one.
    std::shared_ptr<Future<T>> refresh(Block block)
    {
        changeInProgress(1);
        const auto self = std::weak_ptr<Producer>(this->shared_from_this());
        auto future = m_pool->future(nullptr, std::move(block));
        // On success the value is in signal() before the count falls.
        future->onSuccess(self, nullptr, [](Producer &p, const T &value) {
            p.m_signal->update(value);
            p.changeInProgress(-1);
        });
        future->onFailure(self, nullptr, [](Producer &p, const Error &error) {
            p.m_pool->errorPool()->append(error);
            p.changeInProgress(-1);
        });
        future->onComplete(self, Platform::DispatchQueue::main(),
            [](Producer &p, const Result<T> &) { p.sendObjectWillChange(); });
        return future;
    }

    // The context is held weakly; once it is gone the refresh fails with
    // "context is nil".
    template <class Ctx, class F> std::shared_ptr<Future<T>> refresh(const Ctx &context, F block)
    {
        return refresh(Block([ref = weakRef(context), block = std::move(block)]() mutable -> Result<T> {
            if (const auto ctx = strongRef(ref))
                return block(*ctx);
            return wtf(QStringLiteral("context is nil"), 0);
        }));
    }

    // refresh() with its future dropped.
    std::shared_ptr<Producer> refreshing()
    {
        refresh();
        return this->shared_from_this();
    }

private:
    void changeInProgress(int by)
    {
        const int count = m_inProgressCount.access([by](int &c) { return c += by; });
        m_inProgress->update(count);
    }

    std::shared_ptr<Pool> m_pool;
    std::shared_ptr<Signal<T>> m_signal;
    std::shared_ptr<Signal<int>> m_inProgress;
    LockedVar<Block> m_block;
    LockedVar<int> m_inProgressCount { 0 };
};

} // namespace Vodoziriru::Flow
