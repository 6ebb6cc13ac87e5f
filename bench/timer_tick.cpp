// One display tick of a running countdown: the countdown refresh, the icon
// snapshot, the tick planner and its heartbeat, when no figure changed, when
// the seconds changed and when the minute changed, with the wall clock moving
// as the countdown does. Every allocation of the measured thread is counted:
// the malloc family is replaced (Qt's containers allocate through malloc, and
// operator new, aligned or not, ends there too). The goal is none at all when
// no figure changed.

#include "RunningTimer.h"

#include <QCoreApplication>
#include <QStandardPaths>

#include <benchmark/benchmark.h>

#include <cerrno>
#include <cstdlib>

extern "C" {
void *__libc_malloc(size_t);
void *__libc_calloc(size_t, size_t);
void *__libc_realloc(void *, size_t);
void *__libc_memalign(size_t, size_t);
}

namespace {

// Allocations of this thread; initial-exec TLS, so reading it allocates nothing.
thread_local long long t_allocations = 0;

} // namespace

extern "C" {

void *malloc(size_t size)
{
    ++t_allocations;
    return __libc_malloc(size);
}

void *calloc(size_t count, size_t size)
{
    ++t_allocations;
    return __libc_calloc(count, size);
}

void *realloc(void *p, size_t size)
{
    ++t_allocations;
    return __libc_realloc(p, size);
}

void *memalign(size_t alignment, size_t size)
{
    ++t_allocations;
    return __libc_memalign(alignment, size);
}

void *aligned_alloc(size_t alignment, size_t size)
{
    return memalign(alignment, size);
}

int posix_memalign(void **out, size_t alignment, size_t size)
{
    void *p = memalign(alignment, size);
    if (!p)
        return ENOMEM;
    *out = p;
    return 0;
}

} // extern "C"

namespace {

Bench::RunningTimer &running()
{
    static auto *fixture = new Bench::RunningTimer;
    return *fixture;
}

void reportAllocations(benchmark::State &state, long long before)
{
    state.counters["allocs/tick"]
        = benchmark::Counter(double(t_allocations - before) / double(state.iterations()));
}

// Ticks that move the countdown by `step` seconds, back and forth so that it
// never nears its end, while the wall clock only moves on.
void tickBackAndForth(benchmark::State &state, double step)
{
    Bench::RunningTimer &r = running();
    const long long before = t_allocations;
    for (auto _ : state) {
        r.move(step);
        step = -step;
        r.vm->tick();
    }
    reportAllocations(state, before);
}

void BM_TickNoFigureChanged(benchmark::State &state)
{
    Bench::RunningTimer &r = running();
    r.vm->tick();
    const long long before = t_allocations;
    for (auto _ : state)
        r.vm->tick();
    reportAllocations(state, before);
}
BENCHMARK(BM_TickNoFigureChanged);

void BM_TickSecondsChanged(benchmark::State &state)
{
    tickBackAndForth(state, 1.0);
}
BENCHMARK(BM_TickSecondsChanged);

void BM_TickMinuteChanged(benchmark::State &state)
{
    tickBackAndForth(state, 60.0);
}
BENCHMARK(BM_TickMinuteChanged);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QStandardPaths::setTestModeEnabled(true);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
