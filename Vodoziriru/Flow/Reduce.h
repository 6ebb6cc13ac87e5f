#pragma once

#include "Vodoziriru/Flow/Future.h"
#include "Vodoziriru/Flow/Streamed.h"

#include <functional>
#include <memory>

namespace Vodoziriru::Flow {

// Folds a stream of updates into one accumulated value. Every update combines
// the current accumulator with the new value through the block and publishes
// the result; complete() hands the accumulator of that moment to completed().
// update() reads and writes the accumulator in two steps with the block in
// between, outside any lock: feed it from one thread or one serial queue.
template <class A, class U> class Reduce
{
public:
    using Block = std::function<A(const A &, const U &)>;

    Reduce(A accumulator, Block block)
        : m_block(std::move(block))
        , m_accumulator(
              std::move(accumulator), Platform::DispatchQueue::global(Platform::QoS::userInteractive))
        , m_completed(Future<A>::promise())
    { }

    static std::shared_ptr<Reduce> create(A accumulator, Block block)
    {
        return std::make_shared<Reduce>(std::move(accumulator), std::move(block));
    }

    A accumulator() const { return m_accumulator.wrappedValue(); }
    void setAccumulator(const A &value) { m_accumulator.setWrappedValue(value); }
    // $accumulator: replays the current accumulator to new subscribers.
    const std::shared_ptr<Signal<A>> &accumulatorSignal() const { return m_accumulator.projectedValue(); }

    // Pending until complete(); later updates no longer change its result.
    const std::shared_ptr<Future<A>> &completed() const { return m_completed; }

    void update(const U &value) { setAccumulator(m_block(accumulator(), value)); }

    void complete() { m_completed->complete(accumulator()); }

private:
    Block m_block;
    Streamed<A> m_accumulator;
    std::shared_ptr<Future<A>> m_completed;
};

} // namespace Vodoziriru::Flow
