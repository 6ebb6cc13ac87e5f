/*
 * Merges two stores into one and rebuilds what a damaged text can still tell. merged() gathers
 * pointers to the records of both sides, keeps the latest per identifier, removes those with a
 * tombstone and copies the rest out in date order. Salvage::mergedInto() first adds tombstones for
 * records that the salvaged lists prove deleted, then calls merged(). That proof relies on the
 * order merged() gives, so sortedByDateThenId() and orderedBefore() must compare alike.
 */
#include "Tavelune/Stats/StatsFile.h"

#include "Tavelune/Stats/StatsTime.h"

#include <QSet>

#include <algorithm>

namespace Tavelune {

namespace {

// Keeps one record per identifier in first-met order; a later copy replaces the
// kept one only when its `updatedAt` is strictly later.
template <class Record> class LatestById
{
public:
    explicit LatestById(qsizetype expected) { m_slot.reserve(expected); }

    void add(const Record &record)
    {
        auto it = m_slot.constFind(record.id);
        if (it == m_slot.cend()) {
            // The slot is the record's position in m_records, so a later copy can take the place
            // of the first without a search or a move.
            m_slot.insert(record.id, m_records.size());
            m_records.push_back(&record);
        } else if (record.updatedAt > m_records[*it]->updatedAt) {
            m_records[*it] = &record;
        }
    }

    qsizetype size() const { return qsizetype(m_records.size()); }
    const std::vector<const Record *> &records() const { return m_records; }

private:
    QHash<QUuid, qsizetype> m_slot;
    // Points into the caller's lists, which must outlive this object and stay unchanged while it
    // is in use.
    std::vector<const Record *> m_records;
};

template <class Record> std::optional<QList<Record>> dedupe(const QList<Record> &list)
{
    LatestById<Record> latest(qsizetype(list.size()));
    for (const Record &record : list)
        latest.add(record);
    // No identifier repeats: nothing is returned, and the caller keeps its own list. [A at 1, B, A
    // at 2] would go on and give [A at 2, B].
    if (latest.size() == qsizetype(list.size()))
        return std::nullopt;
    QList<Record> result;
    result.reserve(qsizetype(latest.records().size()));
    for (const Record *record : latest.records())
        result.push_back(*record);
    return result;
}

template <class Record, class DateOf>
QList<Record> sortedByDateThenId(const std::vector<const Record *> &records, DateOf dateOf)
{
    struct Keyed
    {
        // Worked out once per record, not in each comparison of the sort.
        qint64 ms;
        const Record *record;
    };
    std::vector<Keyed> keyed;
    keyed.reserve(records.size());
    for (const Record *record : records)
        keyed.push_back({ dateOf(*record).toMSecsSinceEpoch(), record });
    std::sort(keyed.begin(), keyed.end(), [](const Keyed &a, const Keyed &b) {
        if (a.ms != b.ms)
            return a.ms < b.ms;
        // Equal times fall back to the identifier, so the order does not depend on which side a
        // record came from.
        return StatsTime::uuidTextLess(a.record->id, b.record->id);
    });
    QList<Record> result;
    result.reserve(qsizetype(keyed.size()));
    for (const Keyed &k : keyed)
        result.push_back(*k.record);
    return result;
}

// Whether `a` stands before `b` in a list the merge ordered by `dateOf`.
template <class Record, class DateOf> bool orderedBefore(const Record &a, const Record &b, DateOf dateOf)
{
    const qint64 ms = dateOf(a).toMSecsSinceEpoch(), other = dateOf(b).toMSecsSinceEpoch();
    return ms != other ? ms < other : StatsTime::uuidTextLess(a.id, b.id);
}

// The records of `restored` that a salvaged list proves deleted: absent from
// it, though they would stand before its last record read (anywhere, when it
// was read whole). Nothing when the list was not met, dropped a record, or
// was not read in the merge's order.
template <class Record, class DateOf>
QList<QUuid> absentFromList(const QList<Record> &read, const StatsFile::Salvage::List &list,
    const QList<Record> &restored, DateOf dateOf)
{
    // A list cut off before its first whole record has no last record to compare with, so it
    // proves nothing.
    if (!list.met || list.dropped || (!list.closed && read.isEmpty()))
        return {};
    // The comparison is strict, so a repeated record also counts as out of order and stops the
    // inference.
    for (qsizetype i = 1; i < read.size(); ++i)
        if (!orderedBefore(read[i - 1], read[i], dateOf))
            return {};
    QSet<QUuid> present;
    present.reserve(read.size());
    for (const Record &r : read)
        present.insert(r.id);
    QList<QUuid> absent;
    // With records read at 10:00 and 11:00 before the cut, a restored one from 10:30 is taken as
    // deleted, while one from 11:30 may stand in the lost part and is left.
    for (const Record &r : restored)
        if (!present.contains(r.id) && (list.closed || orderedBefore(r, read.last(), dateOf)))
            absent.append(r.id);
    return absent;
}

} // namespace

StatsFile StatsFile::Salvage::mergedInto(
    const StatsFile &restored, const QDateTime &now, qsizetype *inferred) const
{
    StatsFile salvaged = file;
    qsizetype buried = 0;
    // A tombstone list read to its end already names the deletions, so nothing is inferred then.
    if (cutShort && !tombstones.closed) {
        QSet<QUuid> graves;
        for (const SessionTombstone &t : std::as_const(file.tombstones))
            graves.insert(t.id);
        const QDateTime stamp = StatsTime::truncatedToSecond(now);
        auto bury = [&](const QList<QUuid> &ids) {
            for (const QUuid &id : ids)
                if (!graves.contains(id)) {
                    salvaged.tombstones.push_back({ id, stamp });
                    ++buried;
                }
        };
        bury(absentFromList(file.sessions, sessions, restored.sessions,
            [](const TimerSession &s) -> const QDateTime & { return s.startedAt; }));
        bury(absentFromList(file.projects, projects, restored.projects,
            [](const StatsProject &p) -> const QDateTime & { return p.createdAt; }));
    }
    // Counts only the tombstones added here, not those the text held.
    if (inferred)
        *inferred = buried;
    // The damaged text is the newer of the two: it wins a tie.
    return salvaged.merged(restored);
}

std::optional<QList<StatsProject>> StatsFile::dedupeProjects(const QList<StatsProject> &projects)
{
    return dedupe(projects);
}

std::optional<QList<TimerSession>> StatsFile::dedupeSessions(const QList<TimerSession> &sessions)
{
    return dedupe(sessions);
}

// Both files stay unchanged. This file's records are added first, so on equal `updatedAt` its copy
// wins over the one from `other`.
StatsFile StatsFile::merged(const StatsFile &other) const
{
    // Tombstones: the earliest whole second wins, the first met within a second.
    QHash<QUuid, const SessionTombstone *> graves;
    graves.reserve(qsizetype(tombstones.size() + other.tombstones.size()));
    auto addGrave = [&graves](const SessionTombstone &t) {
        auto it = graves.find(t.id);
        if (it == graves.end())
            graves.insert(t.id, &t);
        else if (StatsTime::wholeSecond((*it)->deletedAt) > StatsTime::wholeSecond(t.deletedAt))
            *it = &t;
    };
    for (const auto &t : tombstones)
        addGrave(t);
    for (const auto &t : other.tombstones)
        addGrave(t);

    // One set of graves serves sessions and projects, and a tombstone wins however late the record
    // was updated.
    auto withoutGraves = [&graves](const auto &records) {
        using Ptr = std::remove_cvref_t<decltype(records[0])>;
        std::vector<Ptr> kept;
        kept.reserve(records.size());
        for (const auto *record : records)
            if (!graves.contains(record->id))
                kept.push_back(record);
        return kept;
    };

    LatestById<TimerSession> sessionMap(qsizetype(sessions.size() + other.sessions.size()));
    for (const auto &s : sessions)
        sessionMap.add(s);
    for (const auto &s : other.sessions)
        sessionMap.add(s);

    LatestById<StatsProject> projectMap(qsizetype(projects.size() + other.projects.size()));
    for (const auto &p : projects)
        projectMap.add(p);
    for (const auto &p : other.projects)
        projectMap.add(p);

    // The hash has no fixed order, so the tombstones are gathered in a vector and sorted below.
    std::vector<const SessionTombstone *> graveList;
    graveList.reserve(graves.size());
    for (const auto *t : std::as_const(graves))
        graveList.push_back(t);

    StatsFile result;
    result.schemaVersion = std::max(schemaVersion, other.schemaVersion);
    result.sessions = sortedByDateThenId<TimerSession>(withoutGraves(sessionMap.records()),
        [](const TimerSession &s) -> const QDateTime & { return s.startedAt; });
    result.projects = sortedByDateThenId<StatsProject>(withoutGraves(projectMap.records()),
        [](const StatsProject &p) -> const QDateTime & { return p.createdAt; });
    result.tombstones = sortedByDateThenId<SessionTombstone>(
        graveList, [](const SessionTombstone &t) -> const QDateTime & { return t.deletedAt; });
    // The count belongs to the reading of one text, not to a merged result.
    result.droppedRecords = 0;
    return result;
}

bool operator==(const StatsFile &a, const StatsFile &b)
{
    // Only the stored content counts; droppedRecords and the other notes of a reading are left
    // out.
    return a.schemaVersion == b.schemaVersion && a.sessions == b.sessions && a.projects == b.projects
        && a.tombstones == b.tombstones;
}

} // namespace Tavelune
