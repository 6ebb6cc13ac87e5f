// Export of a database of 100,000 sessions to JSON and to CSV, each beside a
// baseline of the same output: the records serialized by QJsonDocument, and
// the same CSV rows written plainly with QString.
#include "Tavelune/Stats/StatsJson.h"
#include "Tavelune/StatsExport/StatsExport.h"

#include "bench/StatsBenchDatabase.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTimeZone>

#include <benchmark/benchmark.h>

using namespace Tavelune;

namespace {

// The records are generated on the first call and kept until the process ends, so the benchmarks
// measure identical input. Callers fetch the reference before their timing loop, which keeps the
// generation out of the measured time.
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
        // Only the last iteration's size is kept. A result that tests false counts as 0 bytes, so
        // a MiB counter of 0 reveals a failed export.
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
    // The scope must be open before the first toJson() call below, so that the records are
    // converted under its ISO 8601 date strategy.
    Vodoziriru::JsonCodingScope scope(Vodoziriru::JsonDateStrategy::iso8601);
    QJsonArray sessions, projects, tombstones;
    for (const auto &s : file.sessions)
        sessions.append(toJson(s));
    for (const auto &p : file.projects)
        projects.append(toJson(p));
    for (const auto &t : file.tombstones)
        tombstones.append(toJson(t));
    // QJsonObject keeps its keys sorted, so the text starts with "projects" and not with
    // "schemaVersion".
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

// The CSV rows written the plain way: fields formatted by QDateTime and
// QString, joined, converted to UTF-8. Titles are quoted the same way.
QByteArray plainCsv(const StatsFile &file)
{
    // The apostrophe goes in before the quoting, so it ends up inside the quotes: =a,b becomes
    // '=a,b and then "'=a,b". Inner quotes are doubled before the outer pair is added, otherwise
    // the outer pair would be doubled too.
    auto field = [](QString text) {
        // Spreadsheets may read a cell with such a first character as a formula; the apostrophe
        // keeps it text. front() needs a non-empty string, hence the first test.
        if (!text.isEmpty() && QStringLiteral("=+-@\t\r").contains(text.front()))
            text.prepend(u'\'');
        if (text.contains(u',') || text.contains(u';') || text.contains(u'"') || text.contains(u'\n')
            || text.contains(u'\r'))
            text = u'"' + text.replace(u'"', QStringLiteral("\"\"")) + u'"';
        return text;
    };
    // Titles are escaped once per project here, so the rows below insert them without calling
    // field() again.
    QHash<QUuid, QString> titles;
    for (const StatsProject &p : file.projects)
        titles.insert(p.id, field(p.title));
    QList<const TimerSession *> order;
    for (const TimerSession &s : file.sessions)
        order.append(&s);
    // The sort moves pointers, not sessions, and leaves the file untouched. Being stable, it keeps
    // sessions with equal start times in file order.
    std::stable_sort(order.begin(), order.end(),
        [](const TimerSession *a, const TimerSession *b) { return a->startedAt < b->startedAt; });
    // Building a QTimeZone from its identifier is costly, so each distinct identifier is resolved
    // once per call.
    QHash<QString, QTimeZone> zones;
    QString out = QStringLiteral(
        "\uFEFFdate,start,end,type,planned_min,active_min,status,stop_reason,project,timezone,legacy\r\n");
    for (const TimerSession *s : order) {
        auto zone = zones.find(s->timezone);
        if (zone == zones.end())
            zone = zones.insert(s->timezone, QTimeZone(s->timezone.toUtf8()));
        // The order must match the header's eleven columns. Absent optionals and unknown project
        // ids give empty fields, so the later columns keep their place. Durations turn from
        // seconds into minutes with one decimal: 1500 gives 25.0 and 90 gives 1.5.
        QStringList row { field(s->localDateKey), s->startedAt.toTimeZone(*zone).toString(Qt::ISODate),
            s->endedAt ? s->endedAt->toTimeZone(*zone).toString(Qt::ISODate) : QString(),
            s->type == SessionType::break_ ? QStringLiteral("break") : QStringLiteral("focus"),
            QString::number(double(s->plannedDurationSec) / 60.0, 'f', 1),
            s->activeDurationSec ? QString::number(double(*s->activeDurationSec) / 60.0, 'f', 1) : QString(),
            toString(s->status), s->stopReason ? toString(*s->stopReason) : QString(),
            s->projectId ? titles.value(*s->projectId) : QString(), field(s->timezone),
            s->legacy ? QStringLiteral("true") : QStringLiteral("false") };
        out += row.join(u',') + QStringLiteral("\r\n");
    }
    return out.toUtf8();
}

void BM_PlainCsv(benchmark::State &state)
{
    const StatsFile &file = database();
    qint64 bytes = 0;
    for (auto _ : state) {
        QByteArray data = plainCsv(file);
        bytes = data.size();
        benchmark::DoNotOptimize(data);
    }
    state.counters["MiB"] = double(bytes) / (1 << 20);
}

} // namespace

BENCHMARK(BM_ExportJson)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExportCsv)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QJsonDocumentToJson)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainCsv)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
