// The statistics database at about 27 years of heavy use (100,000 sessions):
// load (read, decode, index) and save (merge under the lock, atomic write)
// beside a bare parse and a bare serialize-and-write of the same bytes, and the
// main thread's share of finishing a session.
#include "Platform/DispatchQueue.h"
#include "Tavelune/Stats/Stats.h"
#include "Tavelune/Stats/StatsCalendar.h"

#include <QCoreApplication>
#include <QFile>
#include <QJsonDocument>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

using namespace Tavelune;

namespace {

constexpr int sessionCount = 100'000;

StatsFile generated()
{
    StatsFile f;
    const QDateTime origin(QDate(1998, 1, 1), QTime(8, 0), Qt::UTC);
    for (int p = 0; p < 20; ++p) {
        StatsProject project;
        project.id = QUuid::createUuid();
        project.title = QStringLiteral("Project %1").arg(p);
        project.colorHex = QStringLiteral("#3366CC");
        project.createdAt = origin.addDays(p);
        project.updatedAt = project.createdAt;
        project.sortOrder = p;
        f.projects.push_back(project);
    }
    for (int i = 0; i < sessionCount; ++i) {
        TimerSession s;
        s.id = QUuid::createUuid();
        s.type = i % 2 ? SessionType::break_ : SessionType::work;
        s.startedAt = origin.addDays(i / 10 + 800).addSecs((i % 10) * 1800);
        s.endedAt = s.startedAt.addSecs(1500);
        s.lastSeenAt = *s.endedAt;
        s.updatedAt = *s.endedAt;
        s.plannedDurationSec = 1500;
        s.activeDurationSec = 1500;
        s.status = SessionStatus::completed;
        s.stopReason = SessionStopReason::auto_;
        s.localDateKey
            = StatsCalendar::dayKey(s.startedAt, Vodoziriru::Calendar(QTimeZone::utc(), QLocale::c()));
        s.timezone = QStringLiteral("Europe/Berlin");
        if (i % 3 == 0)
            s.projectId = f.projects[size_t(i % 20)].id;
        f.sessions.push_back(std::move(s));
    }
    for (int t = 0; t < 200; ++t)
        f.tombstones.push_back({QUuid::createUuid(), origin.addDays(t)});
    return f;
}

struct Fixture
{
    QTemporaryDir tmp;
    StatsFile file = generated();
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
