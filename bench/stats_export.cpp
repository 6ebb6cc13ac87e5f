// Export of a database of 100,000 sessions (about 27 years of heavy use) to
// JSON and to CSV, beside serializing the same records with QJsonDocument.
#include "Tavelune/Stats/StatsCalendar.h"
#include "Tavelune/Stats/StatsJson.h"
#include "Tavelune/StatsExport/StatsExport.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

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
        project.title = p == 3 ? QStringLiteral("Reading, notes") : QStringLiteral("Project %1").arg(p);
        project.colorHex = QStringLiteral("#3366CC");
        project.createdAt = origin.addDays(p);
        project.updatedAt = project.createdAt;
        project.sortOrder = p;
        f.projects.push_back(project);
    }
    // Most users record in one zone; some travel.
    const QString zones[] = { QStringLiteral("Europe/Berlin"), QStringLiteral("Europe/Berlin"),
        QStringLiteral("Europe/Berlin"), QStringLiteral("America/New_York") };
    const Vodoziriru::Calendar utc(QTimeZone::utc(), QLocale::c());
    for (int i = 0; i < sessionCount; ++i) {
        TimerSession s;
        s.id = QUuid::createUuid();
        s.type = i % 2 ? SessionType::break_ : SessionType::work;
        s.startedAt = origin.addDays(i / 10 + 800).addSecs((i % 10) * 1800);
        s.endedAt = s.startedAt.addSecs(1500);
        s.lastSeenAt = *s.endedAt;
        s.updatedAt = *s.endedAt;
        s.plannedDurationSec = 1500;
        s.activeDurationSec = 1489;
        s.status = SessionStatus::completed;
        s.stopReason = SessionStopReason::auto_;
        s.localDateKey = StatsCalendar::dayKey(s.startedAt, utc);
        s.timezone = zones[(i / 500) % 4];
        if (i % 3 == 0)
            s.projectId = f.projects[size_t(i % 20)].id;
        f.sessions.push_back(std::move(s));
    }
    for (int t = 0; t < 200; ++t)
        f.tombstones.push_back({ QUuid::createUuid(), origin.addDays(t) });
    return f;
}

const StatsFile &database()
{
    static const StatsFile file = generated();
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
