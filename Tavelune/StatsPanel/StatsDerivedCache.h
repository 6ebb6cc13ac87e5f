#pragma once

#include "Tavelune/StatsPanel/StatsDaySnapshot.h"
#include "Tavelune/StatsPanel/StatsDerived.h"

#include <QHash>

#include <limits>
#include <optional>

namespace Tavelune {

// The statistics page's derived figures per filter and day snapshots per
// (filter, day), valid for one data version of the statistics model and one
// calendar day: validating with another version or day empties both. At most
// 200 snapshots are kept; the 201st empties the snapshot map. Main thread.
class StatsDerivedCache
{
public:
    struct SnapshotKey
    {
        StatsProjectFilter filter;
        QString dateKey;
        friend bool operator==(const SnapshotKey &, const SnapshotKey &) = default;
    };

    static constexpr qsizetype maxSnapshots = 200;

    // Whether it emptied the cache.
    bool validate(qint64 version, const QString &dayKey);

    const StatsDerived *derived(const StatsProjectFilter &filter) const;
    void store(const StatsProjectFilter &filter, StatsDerived derived);
    bool hasDerived(const StatsProjectFilter &filter) const { return m_entries.contains(filter); }

    const StatsDaySnapshot *snapshot(const SnapshotKey &key) const;
    void store(const SnapshotKey &key, StatsDaySnapshot snapshot);
    void evictSnapshotsIfNeeded();
    qsizetype snapshotCount() const { return m_snapshots.size(); }

    // Results of a background pass made for `version` and `dayKey`: refused
    // (false) when the cache holds another version or day; otherwise each is
    // taken unless the filter has a value already.
    bool mergeWarmResults(
        const QHash<StatsProjectFilter, StatsDerived> &results, qint64 version, const QString &dayKey);

    qint64 version() const { return m_version; }
    const QString &dayKey() const { return m_dayKey; }

private:
    QHash<StatsProjectFilter, StatsDerived> m_entries;
    qint64 m_version = std::numeric_limits<qint64>::min();
    QString m_dayKey;
    QHash<SnapshotKey, StatsDaySnapshot> m_snapshots;
};

inline size_t qHash(const StatsDerivedCache::SnapshotKey &key, size_t seed = 0)
{
    return qHashMulti(seed, key.filter, key.dateKey);
}

} // namespace Tavelune
