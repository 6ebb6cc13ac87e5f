// Loading and saving a statistics-sized file (100,000 session records) through
// the generic coding layer, side by side with the bare document reader and writer.
#include "Tavelune/Stats/StatsJson.h"
#include "Vodoziriru/Extensions/JsonCoding.h"

#include "bench/StatsBenchDatabase.h"

#include <QFile>
#include <QJsonDocument>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>

using namespace Vodoziriru;
using namespace Qt::StringLiterals;

namespace bench {

using Tavelune::TimerSession;

// One set of records in each form the four benchmarks need: structs to encode, text to decode and
// a parsed document to write. As all of them come from the same records, the record and bare
// figures can be compared directly.
struct Data
{
    std::vector<TimerSession> sessions;
    QByteArray text;
    QJsonDocument document;
    QTemporaryDir dir;
};

// Builds the fixture on the first call and returns the same object afterwards. Each benchmark
// calls it before its timing loop, so generating and encoding the records stays out of the
// figures.
const Data &data()
{
    static const Data *shared = [] {
        auto *d = new Data;
        Tavelune::StatsFile file = StatsBench::generatedDatabase();
        d->sessions.assign(file.sessions.begin(), file.sessions.end());
        // The same options as in saveRecords. QJsonDocument also writes object keys in sorted
        // order, so both savers produce an indented, key-sorted file.
        d->text = encodeJson(
            d->sessions, { .prettyPrinted = true, .sortedKeys = true }, JsonDateStrategy::iso8601)
                      .value();
        d->document = QJsonDocument::fromJson(d->text);
        return d;
    }();
    return *shared;
}

// Replaces the whole file on each call. A failed open or short write ends the process, since a
// figure for a partial save would mean nothing.
void writeFile(const QByteArray &bytes)
{
    QFile file(data().dir.filePath(u"sessions.json"_s));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        qFatal("cannot write the benchmark file");
}

void loadBareDocument(benchmark::State &state)
{
    const QByteArray &text = data().text;
    for (auto _ : state) {
        QJsonDocument document = QJsonDocument::fromJson(text);
        benchmark::DoNotOptimize(document);
    }
    state.SetBytesProcessed(qint64(state.iterations()) * text.size());
}

void loadRecords(benchmark::State &state)
{
    const QByteArray &text = data().text;
    for (auto _ : state) {
        Result<std::vector<TimerSession>> sessions
            = decodeJson<std::vector<TimerSession>>(text, JsonDateStrategy::iso8601);
        // The size is read only once a value is known to be there; a decode that loses records
        // counts as a failure too.
        if (!sessions || sessions->size() != size_t(StatsBench::sessionCount))
            state.SkipWithError("decoding failed");
        benchmark::DoNotOptimize(sessions);
    }
    state.SetBytesProcessed(qint64(state.iterations()) * text.size());
}

void saveBareDocument(benchmark::State &state)
{
    const QJsonDocument &document = data().document;
    // Serialising and writing the file are both timed, as in saveRecords.
    for (auto _ : state)
        writeFile(document.toJson(QJsonDocument::Indented));
}

void saveRecords(benchmark::State &state)
{
    const std::vector<TimerSession> &sessions = data().sessions;
    for (auto _ : state) {
        Result<QByteArray> text
            = encodeJson(sessions, { .prettyPrinted = true, .sortedKeys = true }, JsonDateStrategy::iso8601);
        if (!text)
            state.SkipWithError("encoding failed");
        writeFile(*text);
    }
}

} // namespace bench

// The machine's load varies, so compare the fastest of interleaved repetitions:
//   json_coding --benchmark_repetitions=8 --benchmark_enable_random_interleaving=true
static double fastest(const std::vector<double> &v)
{
    // Needs at least one element. For repetitions of 12, 9 and 15 ms it gives 9.
    return *std::min_element(v.begin(), v.end());
}

BENCHMARK(bench::loadBareDocument)->Unit(benchmark::kMillisecond)->ComputeStatistics("min", fastest);
BENCHMARK(bench::loadRecords)->Unit(benchmark::kMillisecond)->ComputeStatistics("min", fastest);
BENCHMARK(bench::saveBareDocument)->Unit(benchmark::kMillisecond)->ComputeStatistics("min", fastest);
BENCHMARK(bench::saveRecords)->Unit(benchmark::kMillisecond)->ComputeStatistics("min", fastest);
BENCHMARK_MAIN();
