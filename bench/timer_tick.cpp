// One display tick of a running countdown: the countdown refresh, the icon
// snapshot, the tick planner and its heartbeat, when no figure changed and when
// the seconds changed. Heap allocations are counted by replacing the global
// operator new; the goal is none at all when no figure changed.

#include "Tavelune/Stats/Stats.h"
#include "Tavelune/Timer/ConfigFile.h"
#include "Tavelune/Timer/MainViewModel.h"
#include "Vodoziriru/Timers/Chron.h"

#include "Platform/SystemWakeMonitor.h"

#include <QCoreApplication>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

std::atomic<long long> g_allocations { 0 };

} // namespace

void *operator new(std::size_t size)
{
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void *p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}

void *operator new[](std::size_t size)
{
    return operator new(size);
}

void operator delete(void *p) noexcept
{
    std::free(p);
}

void operator delete[](void *p) noexcept
{
    std::free(p);
}

void operator delete(void *p, std::size_t) noexcept
{
    std::free(p);
}

void operator delete[](void *p, std::size_t) noexcept
{
    std::free(p);
}

namespace {

using namespace Tavelune;

// Timers that never fire: the benchmark calls tick() itself.
class StillTimers final : public TimerScheduler
{
public:
    Cancellable subscribe(const TimerPublisher &, std::function<void()>) override { return nullptr; }
};

class StillChron final : public Vodoziriru::Chron
{
public:
    QString schedule(const Vodoziriru::ScheduleType &, Action) override { return QString(); }
    void cancelAll() override { }
};

// A focus countdown running for ten seconds, its state entry done.
struct Running
{
    Running()
    {
        Stats::Environment statsEnvironment;
        statsEnvironment.directory = folder.path();
        statsEnvironment.clock.now = [this] { return wall; };
        statsEnvironment.clock.sleep = [](std::chrono::microseconds) {};
        stats = std::make_unique<Stats>(statsEnvironment);

        MainViewModel::Environment env;
        env.mediaClock = [this] { return media; };
        env.wallClock = [this] { return wall; };
        env.stats = stats.get();
        env.timers = &timers;
        env.chron = &chron;
        env.wake = &wake;
        env.sounds.play = [](const QString &, const QString &, float) {};
        env.sounds.playEndSound = [] {};
        env.syncSleep = [](AppState, bool) {};
        vm = std::make_unique<MainViewModel>(env);
        vm->appState = AppState::going;
        for (int i = 0; i < 8; ++i)
            QCoreApplication::processEvents();
        media += 10.0;
        vm->tick();
    }

    QTemporaryDir folder;
    double media = 1000.0;
    QDateTime wall = QDateTime::currentDateTimeUtc();
    StillTimers timers;
    StillChron chron;
    Platform::SystemWakeMonitor wake { QDBusConnection(QString()), QDBusConnection(QString()) };
    std::unique_ptr<Stats> stats;
    std::unique_ptr<MainViewModel> vm;
};

Running &running()
{
    static Running *fixture = new Running;
    return *fixture;
}

void reportAllocations(benchmark::State &state, long long before)
{
    state.counters["allocs/tick"]
        = benchmark::Counter(double(g_allocations.load() - before) / double(state.iterations()));
}

void BM_TickNoFigureChanged(benchmark::State &state)
{
    Running &r = running();
    r.vm->tick();
    const long long before = g_allocations.load();
    for (auto _ : state)
        r.vm->tick();
    reportAllocations(state, before);
}
BENCHMARK(BM_TickNoFigureChanged);

void BM_TickSecondsChanged(benchmark::State &state)
{
    Running &r = running();
    double step = 1.0;
    const long long before = g_allocations.load();
    for (auto _ : state) {
        // Back and forth between two seconds, so the countdown never nears its end.
        r.media += step;
        step = -step;
        r.vm->tick();
    }
    reportAllocations(state, before);
}
BENCHMARK(BM_TickSecondsChanged);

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
