#include "Tavelune/Stats/StatsFile.h"

#include "Tavelune/Stats/SanitizeTitle.h"
#include "Tavelune/Stats/StatsJson.h"
#include "Tavelune/Stats/StatsTime.h"
#include "Vodoziriru/Extensions/JsonTextWriter.h"

#include <algorithm>

namespace Tavelune {

using Vodoziriru::Result;

namespace {

constexpr qint64 sortOrderLimit = 1'000'000;
// Records written before the text's final size is estimated.
constexpr qsizetype sampleSize = 16;

StatsProject normalized(StatsProject p)
{
    const QString title = cleanTitle(p.title);
    p.title = title.isEmpty() ? QStringLiteral("\u2014") : title;
    if (p.sortOrder)
        p.sortOrder = std::clamp(*p.sortOrder, -sortOrderLimit, sortOrderLimit);
    return p;
}

// Reads the list under one top-level key: each element that decodes and that
// `keep` accepts (it may also adjust the record); nothing at all when the value
// is not an array, which counts as a skipped value and gives false. `read`
// counts the elements seen; `list` tells how far they were read. A key written
// twice counts with its last value, as in a parsed document.
template <class T, class Read, class Keep>
bool readLenientArray(Vodoziriru::JsonPullReader &reader, qsizetype &read, QList<T> &into,
    StatsFile::Salvage::List &list, qint64 &skipped, Read readOne, Keep keep)
{
    into.clear();
    read = 0;
    list = {};
    if (reader.peek() != Vodoziriru::JsonPullReader::Type::array) {
        ++skipped;
        reader.skipValue();
        return false;
    }
    list.met = true;
    reader.enterArray();
    while (reader.nextElement()) {
        ++read;
        T &record = into.emplace_back();
        if (!readOne(record) || !keep(record)) {
            into.removeLast();
            // The element the text breaks off in is no dropped record.
            list.dropped = list.dropped || !reader.failed();
        }
    }
    list.closed = !reader.failed();
    return true;
}

bool startsAnObject(const QByteArray &json)
{
    const auto first = std::find_if(
        json.begin(), json.end(), [](char c) { return c != ' ' && c != '\t' && c != '\n' && c != '\r'; });
    return first != json.end() && *first == '{';
}

// The lenient reading of a text that starts an object, as far as the text
// allows; `reader` tells afterwards whether it was JSON to its end.
StatsFile::Salvage decodeObject(Vodoziriru::JsonPullReader &reader)
{
    using Vodoziriru::JsonPullReader;
    StatsFile::Salvage salvage;
    StatsFile &file = salvage.file;
    qsizetype sessionsRead = 0, projectsRead = 0, tombstonesRead = 0;
    SessionTexts texts;
    enum Known : unsigned { sessionsKey = 1, projectsKey = 2, tombstonesKey = 4, versionKey = 8 };
    unsigned seen = 0, repeated = 0, noArray = 0;
    // A repeated key replaces what its earlier value gave.
    auto meet = [&](Known key) {
        if (seen & key) {
            ++file.skippedValues;
            repeated |= key;
        }
        seen |= key;
    };
    auto note = [&](Known key, bool isArray) { noArray = isArray ? noArray & ~key : noArray | key; };
    reader.enterObject();
    JsonPullReader::String key;
    while (reader.nextMember(key)) {
        using namespace Qt::StringLiterals;
        const QLatin1StringView name = key.ascii().value_or(QLatin1StringView());
        if (name == "sessions"_L1) {
            meet(sessionsKey);
            note(sessionsKey,
                readLenientArray(
                    reader, sessionsRead, file.sessions, salvage.sessions, file.skippedValues,
                    [&](TimerSession &s) { return read(reader, s, texts); },
                    [](const TimerSession &s) { return s.isSane(); }));
        } else if (name == "projects"_L1) {
            meet(projectsKey);
            note(projectsKey,
                readLenientArray(
                    reader, projectsRead, file.projects, salvage.projects, file.skippedValues,
                    [&](StatsProject &p) { return read(reader, p); },
                    [](StatsProject &p) {
                        p = normalized(std::move(p));
                        return true;
                    }));
        } else if (name == "tombstones"_L1) {
            meet(tombstonesKey);
            note(tombstonesKey,
                readLenientArray(
                    reader, tombstonesRead, file.tombstones, salvage.tombstones, file.skippedValues,
                    [&](SessionTombstone &t) { return read(reader, t); },
                    [](const SessionTombstone &) { return true; }));
        } else if (name == "schemaVersion"_L1) {
            meet(versionKey);
            JsonPullReader::Number version;
            std::optional<qint64> whole;
            if (reader.peek() == JsonPullReader::Type::number) {
                if (reader.readNumber(version))
                    whole = version.exactInteger();
            } else {
                reader.skipValue();
            }
            if (!whole)
                ++file.skippedValues;
            file.schemaVersion = whole.value_or(1);
        } else {
            ++file.skippedValues;
            reader.skipValue();
        }
    }

    const qsizetype projectsKept = qsizetype(file.projects.size());
    if (auto unique = StatsFile::dedupeProjects(file.projects))
        file.projects = std::move(*unique);
    file.droppedRecords = (sessionsRead - qsizetype(file.sessions.size())) + (projectsRead - projectsKept)
        + (tombstonesRead - qsizetype(file.tombstones.size()));
    file.listsUnreadable = (noArray & (sessionsKey | tombstonesKey)) != 0;
    // A list given twice tells nothing of the records the text held.
    salvage.sessions.met = salvage.sessions.met && !(repeated & sessionsKey);
    salvage.projects.met = salvage.projects.met && !(repeated & projectsKey);
    salvage.tombstones.met = salvage.tombstones.met && !(repeated & tombstonesKey);
    return salvage;
}

} // namespace

Result<StatsFile> StatsFile::decode(const QByteArray &json)
{
    if (!startsAnObject(json)) {
        // Not an object: fails either way. The type is told from the text as
        // it lies, so that a long string or array is never built.
        Result<QJsonValue::Type> type = Vodoziriru::jsonValueType(json);
        if (!type)
            return std::unexpected(std::move(type.error()));
        return std::unexpected(
            Vodoziriru::typeMismatchError(Vodoziriru::jsonTypeName<QJsonObject>(), QJsonValue(*type)));
    }
    Vodoziriru::JsonPullReader reader(json);
    StatsFile file = std::move(decodeObject(reader).file);
    if (Result<void> read = reader.finish(); !read)
        return std::unexpected(std::move(read.error()));
    return file;
}

StatsFile::Salvage StatsFile::salvage(const QByteArray &json)
{
    if (!startsAnObject(json))
        return {};
    Vodoziriru::JsonPullReader reader(json);
    StatsFile::Salvage salvage = decodeObject(reader);
    salvage.cutShort = !reader.finish();
    return salvage;
}

StatsFile StatsFile::asReadBack() const
{
    auto whole = [](const QDateTime &t) { return StatsTime::truncatedToSecond(t); };
    auto wholeOptional = [&](const std::optional<QDateTime> &t) {
        return t ? std::optional<QDateTime>(whole(*t)) : std::nullopt;
    };
    StatsFile file;
    file.schemaVersion = schemaVersion;
    file.sessions.reserve(sessions.size());
    for (const TimerSession &s : sessions) {
        TimerSession copy = s;
        copy.startedAt = whole(s.startedAt);
        copy.endedAt = wholeOptional(s.endedAt);
        copy.lastSeenAt = whole(s.lastSeenAt);
        copy.updatedAt = whole(s.updatedAt);
        if (copy.isSane())
            file.sessions.push_back(std::move(copy));
    }
    file.projects.reserve(projects.size());
    for (const StatsProject &p : projects) {
        StatsProject copy = normalized(p);
        copy.archivedAt = wholeOptional(p.archivedAt);
        copy.createdAt = whole(p.createdAt);
        copy.updatedAt = whole(p.updatedAt);
        file.projects.push_back(std::move(copy));
    }
    if (auto unique = dedupeProjects(file.projects))
        file.projects = std::move(*unique);
    file.tombstones.reserve(tombstones.size());
    for (const SessionTombstone &t : tombstones)
        file.tombstones.push_back({ t.id, whole(t.deletedAt) });
    file.droppedRecords = qint64(sessions.size() - file.sessions.size());
    return file;
}

Result<QByteArray> StatsFile::encode() const
{
    using namespace Qt::StringLiterals;
    Vodoziriru::JsonTextWriter w({ .prettyPrinted = true, .sortedKeys = true });
    // Writes one list. After the first few records it makes room for `more`
    // records of their average size, so that the buffer grows once.
    auto writeAll = [&w](const auto &records, qsizetype more) -> Result<void> {
        w.beginArray();
        const qsizetype start = w.size();
        qsizetype index = 0;
        for (const auto &record : records) {
            if (index == sampleSize && more > 0) {
                const qsizetype rest = (w.size() - start) / sampleSize * more;
                w.reserve(rest + rest / 8);
            }
            if (Result<void> r = write(w, record); !r)
                return r;
            ++index;
        }
        w.endArray();
        return {};
    };
    // The small lists go first: a text cut short, as a full disk or a power
    // cut can leave it, still tells every deletion and every project when only
    // its sessions are cut. Sessions are nearly all of the text.
    w.beginObject();
    w.plainKey("schemaVersion"_L1);
    w.integer(schemaVersion);
    w.plainKey("tombstones"_L1);
    if (Result<void> r = writeAll(tombstones, 0); !r)
        return std::unexpected(std::move(r.error()));
    w.plainKey("projects"_L1);
    if (Result<void> r = writeAll(projects, 0); !r)
        return std::unexpected(std::move(r.error()));
    w.plainKey("sessions"_L1);
    if (Result<void> r = writeAll(sessions, qsizetype(sessions.size()) - sampleSize); !r)
        return std::unexpected(std::move(r.error()));
    w.endObject();
    return std::move(w).finish();
}

} // namespace Tavelune
