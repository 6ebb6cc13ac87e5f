// The cost per value of Signal::update delivering to 1 and to 10 handlers, on a
// serial queue and on the main queue, beside a Qt queued signal-slot connection
// making the same deliveries. Each iteration sends a batch and waits until
// every delivery has run.
#include "Vodoziriru/Flow/Signal.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QThread>

#include <atomic>

using Platform::DispatchQueue;
using Vodoziriru::Flow::Signal;

namespace {

constexpr int batch = 1000;

class Emitter : public QObject
{
    Q_OBJECT
Q_SIGNALS:
    void value(int v);
};

// Spins without sleeping. When deliveries run on the calling thread's own event loop, the loop has
// to be pumped here, or the count would never reach the target.
void waitFor(const std::atomic<long> &count, long target, bool pumpMainLoop)
{
    while (count.load(std::memory_order_acquire) < target) {
        if (pumpMainLoop)
            QCoreApplication::processEvents();
    }
}

void flowSignal(benchmark::State &state, bool onMain)
{
    const int handlers = int(state.range(0));
    const auto queue = onMain ? DispatchQueue::main() : DispatchQueue::makeSerial("bench.flow");
    auto signal = Signal<int>::create(queue);
    std::atomic<long> count = 0;
    // The handlers hold a reference to the local count, so each iteration waits for all its
    // deliveries before going on.
    for (int h = 0; h < handlers; ++h)
        signal->onUpdate([&count](const int &) { count.fetch_add(1, std::memory_order_release); });
    long target = 0;
    for (auto _ : state) {
        for (int i = 0; i < batch; ++i)
            signal->update(i);
        // The count is never reset, so the target grows with it: with 10 handlers it is 10000
        // after the first batch and 20000 after the second.
        target += long(batch) * handlers;
        waitFor(count, target, onMain);
    }
    // Counts values sent, not deliveries: with 10 handlers, one item covers ten handler runs.
    state.SetItemsProcessed(state.iterations() * batch);
}

void qtQueued(benchmark::State &state, bool onMain)
{
    const int handlers = int(state.range(0));
    QThread worker;
    QObject receiver;
    if (!onMain) {
        // A queued connection runs its lambda in the receiver's thread, so this moves the
        // deliveries to the worker. Otherwise they stay on the benchmark's thread and waitFor()
        // pumps them.
        receiver.moveToThread(&worker);
        worker.start();
    }
    Emitter emitter;
    std::atomic<long> count = 0;
    for (int h = 0; h < handlers; ++h)
        QObject::connect(
            &emitter, &Emitter::value, &receiver,
            [&count](int) { count.fetch_add(1, std::memory_order_release); }, Qt::QueuedConnection);
    long target = 0;
    for (auto _ : state) {
        for (int i = 0; i < batch; ++i)
            Q_EMIT emitter.value(i);
        target += long(batch) * handlers;
        waitFor(count, target, onMain);
    }
    state.SetItemsProcessed(state.iterations() * batch);
    // The thread must have finished before its QThread is destroyed. If it was never started, both
    // calls return at once.
    worker.quit();
    worker.wait();
}

void BM_FlowSignal_Serial(benchmark::State &state)
{
    flowSignal(state, false);
}
void BM_QtQueued_Thread(benchmark::State &state)
{
    qtQueued(state, false);
}
void BM_FlowSignal_Main(benchmark::State &state)
{
    flowSignal(state, true);
}
void BM_QtQueued_Main(benchmark::State &state)
{
    qtQueued(state, true);
}

} // namespace

// Wall time is used because the deliveries may run on another thread, whose work the benchmark
// thread's CPU time would miss.
BENCHMARK(BM_FlowSignal_Serial)->Arg(1)->Arg(10)->UseRealTime();
BENCHMARK(BM_QtQueued_Thread)->Arg(1)->Arg(10)->UseRealTime();
BENCHMARK(BM_FlowSignal_Main)->Arg(1)->Arg(10)->UseRealTime();
BENCHMARK(BM_QtQueued_Main)->Arg(1)->Arg(10)->UseRealTime();

int main(int argc, char **argv)
{
    // Must exist before the benchmarks run, since the main-queue variants process events through
    // it; hence a main() of its own.
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

#include "flow_signal.moc"
