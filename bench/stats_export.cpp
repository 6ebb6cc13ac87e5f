// Export of a database of 100,000 sessions (about 27 years of heavy use) to
// JSON and to CSV, beside serializing the same records with QJsonDocument.
#include "Tavelune/Stats/StatsJson.h"
#include "Tavelune/StatsExport/StatsExport.h"

#include "bench/StatsBenchDatabase.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <benchmark/benchmark.h>

using namespace Tavelune;

namespace {

const StatsFile &database()
{
    static const StatsFile file = StatsBench::generatedDatabase();
    return file;
}

void BM_ExportJson(benchmark::State &state)
{
    const StatsFile &file = database();
    qint64 bytes = 0;
    for (auto _ : state) {
        auto data = StatsExport::jsonData(file);
        bytes = data ? data->size() : 0;
        benchmark::DoNotOptimize(data);
    }
    state.counters["MiB"] = double(bytes) / (1 << 20);
}

void BM_ExportCsv(benchmark::State &state)
{
    const StatsFile &file = database();
    qint64 bytes = 0;
    for (auto _ : state) {
        QByteArray data = StatsExport::csvData(file.sessions, file.projects);
        bytes = data.size();
        benchmark::DoNotOptimize(data);
    }
    state.counters["MiB"] = double(bytes) / (1 << 20);
}

// The same records as a ready-made QJsonDocument, written indented: the cost
// of the text alone, without building the tree.
void BM_QJsonDocumentToJson(benchmark::State &state)
{
    const StatsFile &file = database();
    Vodoziriru::JsonCodingScope scope(Vodoziriru::JsonDateStrategy::iso8601);
    QJsonArray sessions, projects, tombstones;
    for (const auto &s : file.sessions)
        sessions.append(toJson(s));
    for (const auto &p : file.projects)
        projects.append(toJson(p));
    for (const auto &t : file.tombstones)
        tombstones.append(toJson(t));
    const QJsonDocument doc(QJsonObject { { "schemaVersion", 1 }, { "sessions", sessions },
        { "projects", projects }, { "tombstones", tombstones } });
    qint64 bytes = 0;
    for (auto _ : state) {
        QByteArray data = doc.toJson(QJsonDocument::Indented);
        bytes = data.size();
        benchmark::DoNotOptimize(data);
    }
    state.counters["MiB"] = double(bytes) / (1 << 20);
}

} // namespace

BENCHMARK(BM_ExportJson)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExportCsv)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QJsonDocumentToJson)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
