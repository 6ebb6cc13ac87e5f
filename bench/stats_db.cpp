// The statistics database: load (read, decode, index) beside a bare
// QJsonDocument parse of the same bytes; save (merge under the lock, atomic
// durable write) of a loaded store beside a bare serialize with the same
// durable write; the daily backup on its own; the main thread's share of
// finishing a session, with what the save posts back; how load time and peak
// memory grow with the number of sessions; and the peak of loading a damaged
// file.
#include "Platform/DispatchQueue.h"
#include "Tavelune/Stats/Stats.h"
#include "Tavelune/Stats/StatsCalendar.h"

#include "bench/StatsBenchDatabase.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <malloc.h>
#include <map>
#include <time.h>
#include <unistd.h>

using namespace Tavelune;

namespace {

struct Fixture
{
    QTemporaryDir tmp;
    StatsFile file;
    QByteArray bytes;
    QString dir() const { return tmp.path() + QStringLiteral("/db"); }

    explicit Fixture(int sessions)
        : file(StatsBench::generatedDatabase(sessions))
    {
        auto store = StatsStore::make(dir());
        store->save(file);
        (void)store->io()->sync([] {});
        QFile f(dir() + QStringLiteral("/sessions.json"));
        f.open(QIODevice::ReadOnly);
        bytes = f.readAll();
    }
    static Fixture &shared(int sessions = StatsBench::sessionCount)
    {
        static std::map<int, std::unique_ptr<Fixture>> fixtures;
        auto &fixture = fixtures[sessions];
        if (!fixture)
            fixture = std::make_unique<Fixture>(sessions);
        return *fixture;
    }
};

// A figure of this process from /proc, in the unit the file gives.
qint64 procFigure(const char *file, const QByteArray &key)
{
    QFile f(QString::fromLatin1(file));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : f.readAll().split('\n'))
        if (line.startsWith(key))
            return line.mid(key.size()).trimmed().split(' ').first().toLongLong();
    return 0;
}

// Hands the heap's free pages back to the system and resets the peak resident
// size, so VmHWM then tells the peak of what is allocated from here on: without
// the trim a small load reuses pages freed by an earlier, larger one and seems
// to need no memory at all.
void resetPeakMemory()
{
    ::malloc_trim(0);
    const int fd = ::open("/proc/self/clear_refs", O_WRONLY);
    if (fd >= 0) {
        (void)!::write(fd, "5", 1);
        ::close(fd);
    }
}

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

// What a durable replacement costs without the store: the text of a ready
// document, a temporary file, fsync, rename, and fsync of the folder.
void BM_BareSerializeAndWrite(benchmark::State &state)
{
    auto &fx = Fixture::shared();
    const QJsonDocument doc = QJsonDocument::fromJson(fx.bytes);
    const QByteArray folder = QFile::encodeName(fx.tmp.path());
    const QByteArray temporary = folder + "/.plain.json.tmp";
    const QByteArray path = folder + "/plain.json";
    for (auto _ : state) {
        const QByteArray text = doc.toJson(QJsonDocument::Indented);
        const int fd = ::open(temporary.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        for (qsizetype done = 0; done < text.size();) {
            const ssize_t n = ::write(fd, text.constData() + done, size_t(text.size() - done));
            if (n <= 0)
                break;
            done += n;
        }
        ::fdatasync(fd);
        ::close(fd);
        ::rename(temporary.constData(), path.constData());
        const int dir = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        ::fsync(dir);
        ::close(dir);
    }
}

// A store loaded once, which has written the file itself and made today's
// backup before timing starts: each save merges with the version it wrote.
void BM_Save(benchmark::State &state)
{
    auto &fx = Fixture::shared();
    auto store = StatsStore::make(fx.dir());
    StatsFile file = store->load();
    store->save(file);
    (void)store->io()->sync([] {});
    for (auto _ : state) {
        store->save(file);
        (void)store->io()->sync([] {});
    }
}

void BM_DailyBackup(benchmark::State &state)
{
    auto &fx = Fixture::shared();
    const QString backup = fx.dir() + QStringLiteral("/backups/sessions-")
        + StatsCalendar::dayKey(QDateTime::currentDateTimeUtc()) + QStringLiteral(".json.z");
    for (auto _ : state) {
        state.PauseTiming();
        QFile::remove(backup);
        auto store = StatsStore::make(fx.dir());
        state.ResumeTiming();
        (void)store->io()->sync([&] { benchmark::DoNotOptimize(store->makeDailyBackupIfNeeded()); });
    }
}

// The CPU time of the calling thread, which other work on the machine does not
// inflate as it does wall time.
qint64 mainThreadNanoseconds()
{
    timespec t {};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return qint64(t.tv_sec) * 1'000'000'000 + t.tv_nsec;
}

// The main thread's CPU time: the finish call, and the events the save posts back
// once it is on disk (a merge or a reload), run by the main event loop. The
// bytes this process wrote per finished session are counted too.
void BM_FinishSession(benchmark::State &state)
{
    auto &fx = Fixture::shared();
    // A working day's pace, on a clock that goes on across repetitions: a
    // session of 25 minutes every half hour.
    static QDateTime simulatedNow = QDateTime::currentDateTimeUtc();
    StatsStore::Clock clock = StatsStore::Clock::system();
    clock.now = [] { return simulatedNow; };
    Stats stats(Stats::Environment { fx.dir(), clock, {} });
    (void)stats.store().io()->sync([] {});
    QCoreApplication::processEvents();
    const qint64 writtenBefore = procFigure("/proc/self/io", "wchar:");
    for (auto _ : state) {
        simulatedNow = simulatedNow.addSecs(300);
        stats.beginSession(SessionType::work, 1500);
        (void)stats.store().io()->sync([] {});
        QCoreApplication::processEvents();
        simulatedNow = simulatedNow.addSecs(1500);
        qint64 start = mainThreadNanoseconds();
        stats.finishRunningSession(1500, SessionStopReason::manual);
        qint64 ns = mainThreadNanoseconds() - start;
        (void)stats.store().io()->sync([] {});
        start = mainThreadNanoseconds();
        QCoreApplication::processEvents();
        ns += mainThreadNanoseconds() - start;
        state.SetIterationTime(double(ns) / 1e9);
    }
    state.counters["MiB written/session"] = double(procFigure("/proc/self/io", "wchar:") - writtenBefore)
        / double(state.iterations()) / (1 << 20);
}

void BM_LoadGrowth(benchmark::State &state)
{
    auto &fx = Fixture::shared(int(state.range(0)));
    auto load = [&fx] {
        auto store = StatsStore::make(fx.dir());
        StatsFile file = store->load();
        benchmark::DoNotOptimize(groupSessionsByDay(file.sessions));
    };
    // The peak is taken from one load of its own, on pages handed back first;
    // the timed loads reuse the heap, as a running program's later loads do.
    resetPeakMemory();
    const qint64 residentBefore = procFigure("/proc/self/status", "VmRSS:");
    load();
    state.counters["peak MiB"] = double(procFigure("/proc/self/status", "VmHWM:") - residentBefore) / 1024;
    for (auto _ : state)
        load();
    state.counters["file MiB"] = double(fx.bytes.size()) / (1 << 20);
}

// A "sessions.json" of the given MiB that is no database: zero bytes, as a
// disk can leave one after a power cut (kind 0), or one JSON string of letters
// (1) or of escapes (2). The peak of one load, over the file's size: the bytes
// read are decoded where they lie, and nothing of a text that is no object is
// built, so it stays near 1.
void BM_LoadDamagedPeak(benchmark::State &state)
{
    const qsizetype mib = qsizetype(state.range(0));
    const qsizetype size = mib << 20;
    QByteArray text;
    switch (state.range(1)) {
    case 0:
        text = QByteArray(size, '\0');
        break;
    case 1:
        text = '"' + QByteArray(size - 2, 'a') + '"';
        break;
    default:
        text = '"' + QByteArray("\\n").repeated((size - 2) / 2) + '"';
        break;
    }
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir tmp;
        const QString dir = tmp.path() + QStringLiteral("/db");
        QDir().mkpath(dir);
        QFile f(dir + QStringLiteral("/sessions.json"));
        f.open(QIODevice::WriteOnly);
        f.write(text);
        f.close();
        resetPeakMemory();
        const qint64 residentBefore = procFigure("/proc/self/status", "VmRSS:");
        state.ResumeTiming();
        {
            auto store = StatsStore::make(dir);
            benchmark::DoNotOptimize(store->load());
        }
        state.PauseTiming();
        state.counters["peak / file"]
            = double(procFigure("/proc/self/status", "VmHWM:") - residentBefore) / 1024 / double(mib);
        state.ResumeTiming();
    }
}

} // namespace

BENCHMARK(BM_BareParse)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Load)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareSerializeAndWrite)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Save)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DailyBackup)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FinishSession)->Unit(benchmark::kMicrosecond)->UseManualTime()->Iterations(20);
BENCHMARK(BM_LoadDamagedPeak)
    ->Unit(benchmark::kMillisecond)
    ->Args({ 256, 0 })
    ->Args({ 256, 1 })
    ->Args({ 256, 2 })
    ->Iterations(1);
BENCHMARK(BM_LoadGrowth)->Unit(benchmark::kMillisecond)->Arg(1'000)->Arg(10'000)->Arg(100'000)->Arg(300'000);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
