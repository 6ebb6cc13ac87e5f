// Loading a stream library of 10,000 entries with long titles in many scripts
// (about 42 MB of JSON) from the settings store, beside the bare document
// parser on the same bytes; and taking a video identifier out of a 1 MB link.
#include "LoFiPlayerKit/LoFiDefaults.h"
#include "LoFiPlayerKit/StreamsStore.h"
#include "LoFiPlayerKit/VideoIdentifiers.h"
#include "Platform/UserDefaults.h"

#include <QCoreApplication>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

using namespace LoFiPlayerKit;

namespace {

constexpr int entries = 10000;

// Builds a title that depends only on n. The step of 7 shares no factor with the 13 words, so each
// word comes up once before any repeats: n = 0 takes words 0, 7, 1, 8 and so on. Words are added
// until the text reaches 2400 UTF-16 units; the number at the end tells apart titles whose n
// differ by a multiple of 13.
QString longTitle(int n)
{
    static const QStringList words { QStringLiteral("Lofi"), QStringLiteral("Ночной"), QStringLiteral("джаз"),
        QStringLiteral("東京"), QStringLiteral("カフェ"), QStringLiteral("Ψυχή"), QStringLiteral("موسيقى"),
        QStringLiteral("hiphop"), QStringLiteral("☕🌧️"), QStringLiteral("Café"),
        QStringLiteral("日本語"), QStringLiteral("Київ"), QStringLiteral("beats") };
    QString title;
    for (int i = 0; title.size() < 2400; ++i)
        title += words[(n + i * 7) % words.size()] + u' ';
    return title + QString::number(n);
}

// Pads n to eight digits, so 42 gives "vid00000042": eleven characters, the length of a YouTube
// video identifier.
QString videoIdOf(int n)
{
    return QStringLiteral("vid%1").arg(n, 8, 10, QLatin1Char('0'));
}

// The library, stored once in a settings store of a temporary home.
const QByteArray &storedLibrary()
{
    static const QByteArray stored = [] {
        std::vector<Stream> streams;
        const QDateTime added
            = QDateTime::fromString(QStringLiteral("2024-05-01T12:00:00.123456Z"), Qt::ISODateWithMs);
        for (int n = 0; n < entries; ++n)
            streams.push_back(
                { QUuid::createUuid(), longTitle(n), videoIdOf(n), n % 5 == 0, n, added.addMSecs(n) });
        StreamsStore::save(streams);
        Platform::UserDefaults::standard().synchronize();
        // Read back from the store after saving, so the byte counts and the bare parser use what
        // the store really holds.
        return *lofiDefaults().data(StreamsStore::streamsKey);
    }();
    return stored;
}

void loadStreams(benchmark::State &state)
{
    // This call also fills the store that load() reads, so it must come before the loop even
    // though only the size is used here.
    const QByteArray &stored = storedLibrary();
    for (auto _ : state) {
        auto streams = StreamsStore::load();
        if (streams.size() != size_t(entries))
            state.SkipWithError("the library did not load whole");
        benchmark::DoNotOptimize(streams);
    }
    state.SetBytesProcessed(qint64(state.iterations()) * stored.size());
    state.counters["MB"] = double(stored.size()) / 1e6;
}

// The same library in the older shape without ids: load() converts it and
// writes it back in the current one.
void loadOlderShape(benchmark::State &state)
{
    const QByteArray &stored = storedLibrary();
    QJsonArray older = QJsonDocument::fromJson(stored).array();
    for (qsizetype i = 0; i < older.size(); ++i) {
        QJsonObject entry = older.at(i).toObject();
        entry.remove(QStringLiteral("id"));
        // at() and toObject() give copies, so the shortened entry has to be put back into the
        // array.
        older.replace(i, entry);
    }
    const QByteArray olderBytes = QJsonDocument(older).toJson(QJsonDocument::Compact);
    for (auto _ : state) {
        state.PauseTiming();
        // The previous load() left the current shape in the store. Without this reset only the
        // first pass would measure the conversion; the pause keeps the reset itself out of the
        // time.
        lofiDefaults().setData(StreamsStore::streamsKey, olderBytes);
        state.ResumeTiming();
        auto streams = StreamsStore::load();
        if (streams.size() != size_t(entries))
            state.SkipWithError("the library did not load whole");
        benchmark::DoNotOptimize(streams);
    }
    // storedLibrary() fills the store only once, so the current shape is put back here for any
    // load that runs later.
    lofiDefaults().setData(StreamsStore::streamsKey, stored);
}

void parseBareDocument(benchmark::State &state)
{
    const QByteArray &stored = storedLibrary();
    for (auto _ : state) {
        QJsonDocument document = QJsonDocument::fromJson(stored);
        benchmark::DoNotOptimize(document);
    }
    state.SetBytesProcessed(qint64(state.iterations()) * stored.size());
}

void extractFromAHugeLink(benchmark::State &state)
{
    const QString link = QStringLiteral("https://www.youtube.com/watch?v=") + QString(1 << 20, u'a');
    for (auto _ : state) {
        auto id = extractVideoID(link);
        // Here a result is the error: the link must be refused, and the time measured is that of
        // refusing it.
        if (id)
            state.SkipWithError("a 1 MB link was taken");
        benchmark::DoNotOptimize(id);
    }
}

// The longest text still parsed as a link.
void extractFromALongLink(benchmark::State &state)
{
    // 47 characters up to "pp=" and 4000 after it, 4047 in all.
    const QString link
        = QStringLiteral("https://www.youtube.com/watch?v=dQw4w9WgXcQ&pp=") + QString(4000, u'p');
    for (auto _ : state) {
        auto id = extractVideoID(link);
        if (!id)
            state.SkipWithError("a long link was refused");
        benchmark::DoNotOptimize(id);
    }
}

} // namespace

// Counts the processor time of all threads of the process and paces the iterations by wall time,
// so work done on other threads would show. The bare parser is measured the same way to stay
// comparable.
BENCHMARK(loadStreams)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();
BENCHMARK(loadOlderShape)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();
BENCHMARK(parseBareDocument)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();
BENCHMARK(extractFromAHugeLink)->Unit(benchmark::kMillisecond);
BENCHMARK(extractFromALongLink)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    // Declared first so that it is destroyed last among main's locals: the folder outlives the
    // application object. The variables are set before anything here touches the settings store,
    // which keeps the user's own settings out of the run.
    QTemporaryDir home;
    qputenv("HOME", QFile::encodeName(home.path()));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.path() + QStringLiteral("/.config")));
    QCoreApplication app(argc, argv);
    QStandardPaths::setTestModeEnabled(true);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Nothing of the library is kept: the store's exit flush would write it.
    Platform::UserDefaults::standard().removeObject(StreamsStore::streamsKey);
    // Done while the temporary home still exists; it is removed when main returns, before static
    // objects are destroyed.
    Platform::UserDefaults::standard().synchronize();
    return 0;
}
