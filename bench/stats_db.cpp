// The statistics database at about 27 years of heavy use (100,000 sessions):
// load (read, decode, index) and save (merge under the lock, atomic write)
// beside a bare parse and a bare serialize-and-write of the same bytes, and the
// main thread's share of finishing a session.
#include "Platform/DispatchQueue.h"
#include "Tavelune/Stats/Stats.h"
#include "Tavelune/Stats/StatsCalendar.h"

#include "bench/StatsBenchDatabase.h"

#include <QCoreApplication>
#include <QFile>
#include <QJsonDocument>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

using namespace Tavelune;

namespace {

struct Fixture
{
    QTemporaryDir tmp;
    StatsFile file = StatsBench::generatedDatabase();
    QByteArray bytes;
    QString dir() const { return tmp.path() + QStringLiteral("/db"); }

    Fixture()
    {
        auto store = StatsStore::make(dir());
        store->save(file);
        (void)store->io()->sync([] {});
        QFile f(dir() + QStringLiteral("/sessions.json"));
        f.open(QIODevice::ReadOnly);
        bytes = f.readAll();
    }
    static Fixture &shared()
    {
        static Fixture fixture;
        return fixture;
    }
};

void BM_BareParse(benchmark::State &state)
{
    auto &fx = Fixture::shared();
    for (auto _ : state)
        benchmark::DoNotOptimize(QJsonDocument::fromJson(fx.bytes));
    state.counters["MiB"] = double(fx.bytes.size()) / (1 << 20);
}

void BM_Load(benchmark::State &state)
{
    auto &fx = Fixture::shared();
    for (auto _ : state) {
        auto store = StatsStore::make(fx.dir());
        StatsFile file = store->load();
        benchmark::DoNotOptimize(groupSessionsByDay(file.sessions));
    }
}

void BM_BareSerializeAndWrite(benchmark::State &state)
{
    auto &fx = Fixture::shared();
    const QJsonDocument doc = QJsonDocument::fromJson(fx.bytes);
    const QString path = fx.tmp.path() + QStringLiteral("/plain.json");
    for (auto _ : state) {
        const QByteArray text = doc.toJson(QJsonDocument::Indented);
        QFile f(path);
        f.open(QIODevice::WriteOnly | QIODevice::Truncate);
        f.write(text);
    }
}

void BM_Save(benchmark::State &state)
{
    auto &fx = Fixture::shared();
    auto store = StatsStore::make(fx.dir());
    StatsFile file = store->load();
    for (auto _ : state) {
        store->save(file);
        (void)store->io()->sync([] {});
    }
}

void BM_FinishSessionOnMainThread(benchmark::State &state)
{
    auto &fx = Fixture::shared();
    Stats stats(Stats::Environment{fx.dir(), StatsStore::Clock::system(), {}});
    for (auto _ : state) {
        state.PauseTiming();
        (void)stats.store().io()->sync([] {});
        stats.beginSession(SessionType::work, 1500);
        state.ResumeTiming();
        stats.finishRunningSession(1500, SessionStopReason::manual);
    }
    (void)stats.store().io()->sync([] {});
}

} // namespace

BENCHMARK(BM_BareParse)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Load)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareSerializeAndWrite)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Save)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FinishSessionOnMainThread)->Unit(benchmark::kMicrosecond)->Iterations(5);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
