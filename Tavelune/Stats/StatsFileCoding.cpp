#include "Tavelune/Stats/StatsFile.h"

#include "Tavelune/Stats/SanitizeTitle.h"
#include "Tavelune/Stats/StatsJson.h"
#include "Tavelune/Stats/StatsTime.h"

#include <QJsonArray>
#include <QJsonObject>

namespace Tavelune {

using Vodoziriru::Result;

namespace {

constexpr qint64 sortOrderLimit = 1'000'000;

StatsProject normalized(StatsProject p)
{
    const QString title = cleanTitle(p.title);
    p.title = title.isEmpty() ? QStringLiteral("\u2014") : title;
    if (p.sortOrder)
        p.sortOrder = std::clamp(*p.sortOrder, -sortOrderLimit, sortOrderLimit);
    return p;
}

// Appends each element of the array that decodes and that `keep` accepts (it
// may also adjust the record); nothing at all when the value is not an array.
// Records are decoded in place at the end of the list, so years of sessions
// are never moved; `read` counts the elements seen.
template <class T, class Keep>
void readLenientArray(const QJsonValue &value, qsizetype &read, QList<T> &into, Keep keep)
{
    if (!value.isArray())
        return;
    const QJsonArray array = value.toArray();
    read = array.size();
    into.reserve(into.size() + array.size());
    using Vodoziriru::fromJson;
    for (const QJsonValue element : array) {
        T &record = into.emplace_back();
        if (!fromJson(element, record) || !keep(record))
            into.removeLast();
    }
}

} // namespace

Result<StatsFile> StatsFile::decode(const QByteArray &json)
{
    Result<QJsonValue> parsed = Vodoziriru::parseJson(json);
    if (!parsed)
        return std::unexpected(std::move(parsed.error()));
    if (!parsed->isObject())
        return std::unexpected(Vodoziriru::typeMismatchError(Vodoziriru::jsonTypeName<QJsonObject>(), *parsed));
    const QJsonObject top = parsed->toObject();
    Vodoziriru::JsonCodingScope scope(Vodoziriru::JsonDateStrategy::iso8601);

    StatsFile file;
    qint64 version = 1;
    using Vodoziriru::fromJson;
    if (!fromJson(top.value(u"schemaVersion"), version))
        version = 1;
    file.schemaVersion = version;

    qsizetype sessionsRead = 0, projectsRead = 0, tombstonesRead = 0;
    readLenientArray(top.value(u"sessions"), sessionsRead, file.sessions,
                     [](const TimerSession &s) { return s.isSane(); });
    readLenientArray(top.value(u"projects"), projectsRead, file.projects, [](StatsProject &p) {
        p = normalized(std::move(p));
        return true;
    });
    const qsizetype projectsKept = qsizetype(file.projects.size());
    if (auto unique = dedupeProjects(file.projects))
        file.projects = std::move(*unique);
    readLenientArray(top.value(u"tombstones"), tombstonesRead, file.tombstones,
                     [](const SessionTombstone &) { return true; });

    file.droppedRecords = (sessionsRead - qsizetype(file.sessions.size())) + (projectsRead - projectsKept)
        + (tombstonesRead - qsizetype(file.tombstones.size()));
    return file;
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
        file.tombstones.push_back({t.id, whole(t.deletedAt)});
    file.droppedRecords = qint64(sessions.size() - file.sessions.size());
    return file;
}

Result<QByteArray> StatsFile::encode() const
{
    Vodoziriru::JsonCodingScope scope(Vodoziriru::JsonDateStrategy::iso8601);
    QJsonArray sessionArray, projectArray, tombstoneArray;
    for (const auto &s : sessions)
        sessionArray.append(toJson(s));
    for (const auto &p : projects)
        projectArray.append(toJson(p));
    for (const auto &t : tombstones)
        tombstoneArray.append(toJson(t));
    QJsonObject top;
    top.insert(u"projects", projectArray);
    top.insert(u"schemaVersion", schemaVersion);
    top.insert(u"sessions", sessionArray);
    top.insert(u"tombstones", tombstoneArray);
    if (std::optional<Vodoziriru::Error> failure = scope.takeEncodingFailure())
        return std::unexpected(std::move(*failure));
    return Vodoziriru::writeJson(top, {.prettyPrinted = true, .sortedKeys = true});
}

} // namespace Tavelune
