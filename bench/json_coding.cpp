// Loading and saving a statistics-sized file (100,000 session records) through
// the coding layer, side by side with the bare document reader and writer.
#include "Vodoziriru/Extensions/JsonCoding.h"
#include "Vodoziriru/Extensions/KeyedDecoder.h"
#include "Vodoziriru/Extensions/KeyedEncoder.h"

#include <QFile>
#include <QJsonDocument>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>

using namespace Vodoziriru;
using namespace Qt::StringLiterals;

namespace bench {

enum class Kind { focus, breakTime };

QString toString(Kind k)
{
    return k == Kind::focus ? u"focus"_s : u"break"_s;
}

Kind fromString(const QString &text, Kind fallback)
{
    return text == u"focus" ? Kind::focus : text == u"break" ? Kind::breakTime : fallback;
}

enum class Status { running, completed, shortened, cancelled };

QString toString(Status s)
{
    switch (s) {
    case Status::running:
        return u"running"_s;
    case Status::completed:
        return u"completed"_s;
    case Status::shortened:
        return u"shortened"_s;
    case Status::cancelled:
        break;
    }
    return u"cancelled"_s;
}

Status fromString(const QString &text, Status fallback)
{
    for (Status s : { Status::running, Status::completed, Status::shortened, Status::cancelled }) {
        if (text == toString(s))
            return s;
    }
    return fallback;
}

// Shaped like a stored timer session: fifteen fields, four of them optional.
struct Session
{
    QUuid id;
    Kind type = Kind::focus;
    QDateTime startedAt;
    std::optional<QDateTime> endedAt;
    int plannedDurationSec = 0;
    std::optional<int> activeDurationSec;
    Status status = Status::completed;
    std::optional<QString> stopReason;
    std::optional<QUuid> projectId;
    std::optional<QString> label;
    QString localDateKey;
    QString timezone;
    QDateTime lastSeenAt;
    QDateTime updatedAt;
    bool legacy = false;
};

QJsonValue toJson(const Session &s)
{
    KeyedEncoder e;
    e.encode(u"activeDurationSec", s.activeDurationSec);
    e.encode(u"endedAt", s.endedAt);
    e.encode(u"id", s.id);
    e.encode(u"label", s.label);
    e.encode(u"lastSeenAt", s.lastSeenAt);
    e.encode(u"legacy", s.legacy);
    e.encode(u"localDateKey", s.localDateKey);
    e.encode(u"plannedDurationSec", s.plannedDurationSec);
    e.encode(u"projectId", s.projectId);
    e.encode(u"startedAt", s.startedAt);
    e.encode(u"status", s.status);
    e.encode(u"stopReason", s.stopReason);
    e.encode(u"timezone", s.timezone);
    e.encode(u"type", s.type);
    e.encode(u"updatedAt", s.updatedAt);
    return std::move(e).object();
}

Result<void> fromJson(const QJsonValue &json, Session &s)
{
    auto d = keyedDecoder(json);
    if (!d)
        return std::unexpected(std::move(d.error()));
    Result<void> r = d->decodeIfPresent(u"activeDurationSec", s.activeDurationSec);
    r = r ? d->decodeIfPresent(u"endedAt", s.endedAt) : r;
    r = r ? d->decode(u"id", s.id) : r;
    r = r ? d->decodeIfPresent(u"label", s.label) : r;
    r = r ? d->decode(u"lastSeenAt", s.lastSeenAt) : r;
    r = r ? d->decode(u"legacy", s.legacy) : r;
    r = r ? d->decode(u"localDateKey", s.localDateKey) : r;
    r = r ? d->decode(u"plannedDurationSec", s.plannedDurationSec) : r;
    r = r ? d->decodeIfPresent(u"projectId", s.projectId) : r;
    r = r ? d->decode(u"startedAt", s.startedAt) : r;
    r = r ? d->decode(u"status", s.status) : r;
    r = r ? d->decodeIfPresent(u"stopReason", s.stopReason) : r;
    r = r ? d->decode(u"timezone", s.timezone) : r;
    r = r ? d->decode(u"type", s.type) : r;
    return r ? d->decode(u"updatedAt", s.updatedAt) : r;
}

struct Data
{
    std::vector<Session> sessions;
    QByteArray text;
    QJsonDocument document;
    QTemporaryDir dir;
};

const Data &data()
{
    static const Data *shared = [] {
        auto *d = new Data;
        const QUuid project = QUuid::createUuid();
        const qint64 base = 1'735'689'600'000; // 2025-01-01T00:00:00Z
        d->sessions.resize(100'000);
        for (int i = 0; i < 100'000; ++i) {
            Session &s = d->sessions[size_t(i)];
            s.id = QUuid::createUuid();
            s.type = i % 5 == 4 ? Kind::breakTime : Kind::focus;
            s.startedAt = QDateTime::fromMSecsSinceEpoch(base + qint64(i) * 1'800'000, Qt::UTC);
            s.endedAt = s.startedAt.addSecs(1500);
            s.plannedDurationSec = 1500;
            s.activeDurationSec = 1490 + i % 10;
            s.status = i % 7 == 0 ? Status::shortened : Status::completed;
            if (i % 3 == 0)
                s.stopReason = u"manual"_s;
            if (i % 2 == 0)
                s.projectId = project;
            if (i % 4 == 0)
                s.label = u"Writing \"chapter\" %1"_s.arg(i);
            s.localDateKey = s.startedAt.toString(u"yyyyMMdd"_s);
            s.timezone = u"Europe/Berlin"_s;
            s.lastSeenAt = *s.endedAt;
            s.updatedAt = *s.endedAt;
        }
        d->text = encodeJson(
            d->sessions, { .prettyPrinted = true, .sortedKeys = true }, JsonDateStrategy::iso8601)
                      .value();
        d->document = QJsonDocument::fromJson(d->text);
        return d;
    }();
    return *shared;
}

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
        Result<std::vector<Session>> sessions
            = decodeJson<std::vector<Session>>(text, JsonDateStrategy::iso8601);
        if (!sessions || sessions->size() != 100'000)
            state.SkipWithError("decoding failed");
        benchmark::DoNotOptimize(sessions);
    }
    state.SetBytesProcessed(qint64(state.iterations()) * text.size());
}

void saveBareDocument(benchmark::State &state)
{
    const QJsonDocument &document = data().document;
    for (auto _ : state)
        writeFile(document.toJson(QJsonDocument::Indented));
}

void saveRecords(benchmark::State &state)
{
    const std::vector<Session> &sessions = data().sessions;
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
    return *std::min_element(v.begin(), v.end());
}

BENCHMARK(bench::loadBareDocument)->Unit(benchmark::kMillisecond)->ComputeStatistics("min", fastest);
BENCHMARK(bench::loadRecords)->Unit(benchmark::kMillisecond)->ComputeStatistics("min", fastest);
BENCHMARK(bench::saveBareDocument)->Unit(benchmark::kMillisecond)->ComputeStatistics("min", fastest);
BENCHMARK(bench::saveRecords)->Unit(benchmark::kMillisecond)->ComputeStatistics("min", fastest);
BENCHMARK_MAIN();
