#pragma once

#include "Tavelune/Stats/LegacySession.h"
#include "Tavelune/Stats/SessionTombstone.h"
#include "Tavelune/Stats/StatsProject.h"
#include "Tavelune/Stats/TimerSession.h"
#include "Vodoziriru/Extensions/Error.h"

#include <QByteArray>
#include <QHash>
#include <QJsonValue>
#include <QList>

#include <optional>
#include <vector>

namespace Tavelune {

// The whole statistics database as one value: what "sessions.json", the
// backups and the exports hold, and what merges combine.
struct StatsFile
{
    qint64 schemaVersion = 1;
    // Implicitly shared lists: handing a copy of the database to the store
    // costs no copy of its records.
    QList<TimerSession> sessions;
    QList<StatsProject> projects;
    QList<SessionTombstone> tombstones;
    // Records the decoding that produced this value dropped; never written.
    qint64 droppedRecords = 0;
    // Top-level values the decoding left out: a list that is not an array, a
    // schema version that is not a whole number, a key it does not know, and
    // the earlier value of a key written twice. Never written.
    qint64 skippedValues = 0;
    // The sessions or the tombstones were given as something other than an
    // array, so the text does not tell what they held. Never written.
    bool listsUnreadable = false;

    // Whether the decoding took everything the text held.
    bool takenWhole() const { return droppedRecords <= 0 && skippedValues <= 0; }

    // Identifier -> earliest deletion, in whole seconds.
    using TombstoneIndex = QHash<QUuid, QDateTime>;

    struct Resolution
    {
        QUuid id;
        qint64 hops = 0;
        friend bool operator==(const Resolution &, const Resolution &) = default;
    };

    // One record re-created under a new identifier by a restore.
    struct RestoreRemap
    {
        QUuid old;
        QUuid new_; // `new` is a keyword
        qint64 hops = 0;
        QString kind; // "project" or "session"
        friend bool operator==(const RestoreRemap &, const RestoreRemap &) = default;
    };

    // What a restore from a backup merges in, and what it re-created to do so.
    struct RestorePlan;

    // Lenient decoding of the JSON text: fails only when the text is not JSON or
    // its top level is not an object; unreadable or implausible records are
    // dropped and counted.
    static Vodoziriru::Result<StatsFile> decode(const QByteArray &json);
    // What the lenient decoding reads before the text stops being JSON (a file
    // cut short, or one with zero bytes after it): the whole records met up to
    // there, and how far each list was read. Nothing when the text does not
    // start an object.
    struct Salvage;
    static Salvage salvage(const QByteArray &json);
    // What decoding the encoded form of this value gives: dates cut to whole
    // seconds, implausible sessions dropped, projects normalised and de-duplicated.
    StatsFile asReadBack() const;
    // The JSON text: pretty-printed, the keys of records sorted, "/" escaped,
    // dates in whole seconds; at the top level the schema version, the
    // tombstones and the projects come before the sessions.
    Vodoziriru::Result<QByteArray> encode() const;

    // The de-duplicated list (a later `updatedAt` wins, at the first copy's
    // place), or nothing when no identifier repeats.
    static std::optional<QList<StatsProject>> dedupeProjects(const QList<StatsProject> &projects);
    static std::optional<QList<TimerSession>> dedupeSessions(const QList<TimerSession> &sessions);

    // One record per identifier; the later `updatedAt` wins, the receiver on a
    // tie; every tombstoned identifier is removed; lists in a fixed order.
    StatsFile merged(const StatsFile &other) const;

    // The identifier a record deleted at `deletedAt` comes back under.
    static QUuid stableUUID(const QUuid &id, const QDateTime &deletedAt);
    static TombstoneIndex tombstoneIndex(const QList<SessionTombstone> &tombstones);
    // Follows the chain of re-creation identifiers (at most 16 steps).
    static std::optional<Resolution> resurrectionId(const QUuid &id, const TombstoneIndex &tombstones);
    static QUuid legacySessionId(const LegacySession &session);

    // Whether exactly one map holds the identifier, or both with records that differ.
    static bool sessionChanged(
        const QUuid &id, const QHash<QUuid, TimerSession> &before, const QHash<QUuid, TimerSession> &after);

    RestorePlan makeRestorePlan(const StatsFile &backup, const QDateTime &now) const;

    // Schema version and the three lists element by element; the two counts are left out.
    friend bool operator==(const StatsFile &a, const StatsFile &b);
};

struct StatsFile::Salvage
{
    // How far the text's list under one key was read.
    struct List
    {
        bool met = false; // the key held an array, and only once
        bool closed = false; // the array was read to its closing bracket
        bool dropped = false; // a record before the damage did not decode or was implausible
    };

    StatsFile file;
    List sessions;
    List projects;
    List tombstones;
    bool cutShort = false; // the text stops being JSON before its end

    // These records merged into `restored`, a backup older than the damaged
    // text. When the text breaks off before the end of its tombstones, its
    // lists still tell what it held, since every save writes them ordered by
    // start (projects by creation): a record of the backup that such a list
    // lacks, though it would stand before the list's last record read, was
    // deleted since, and stays deleted with a tombstone stamped `now`.
    // `inferred` counts those sessions and projects.
    StatsFile mergedInto(
        const StatsFile &restored, const QDateTime &now, qsizetype *inferred = nullptr) const;
};

struct StatsFile::RestorePlan
{
    StatsFile backup;
    qint64 resurrectedProjects = 0;
    qint64 resurrectedSessions = 0;
    qint64 relinkedSessions = 0;
    qint64 skipped = 0;
    qint64 maxHops = 0;
    std::vector<RestoreRemap> remaps;

    friend bool operator==(const RestorePlan &, const RestorePlan &) = default;
};

} // namespace Tavelune
