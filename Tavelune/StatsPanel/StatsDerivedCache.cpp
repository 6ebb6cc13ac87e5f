/*
 * Holds derived figures and day snapshots in two maps that share one version and day stamp.
 * Lookups don't check the stamp, so validate() has to come before them; on a miss the caller
 * computes the value and stores it.
 */
#include "Tavelune/StatsPanel/StatsDerivedCache.h"

namespace Tavelune {

bool StatsDerivedCache::validate(qint64 version, const QString &dayKey)
{
    if (version == m_version && dayKey == m_dayKey)
        return false;
    m_entries.clear();
    m_snapshots.clear();
    m_version = version;
    m_dayKey = dayKey;
    return true;
}

const StatsDerived *StatsDerivedCache::derived(const StatsProjectFilter &filter) const
{
    const auto found = m_entries.constFind(filter);
    // The pointer leads into the map, so it must not be kept across a later store, merge or
    // clearing.
    return found == m_entries.cend() ? nullptr : &*found;
}

void StatsDerivedCache::store(const StatsProjectFilter &filter, StatsDerived derived)
{
    m_entries.insert(filter, std::move(derived));
}

const StatsDaySnapshot *StatsDerivedCache::snapshot(const SnapshotKey &key) const
{
    const auto found = m_snapshots.constFind(key);
    return found == m_snapshots.cend() ? nullptr : &*found;
}

void StatsDerivedCache::store(const SnapshotKey &key, StatsDaySnapshot snapshot)
{
    m_snapshots.insert(key, std::move(snapshot));
}

void StatsDerivedCache::evictSnapshotsIfNeeded()
{
    // store() does not check the limit, so this has to run before a snapshot is added: at 199
    // nothing happens, at 200 the map is emptied.
    if (m_snapshots.size() >= maxSnapshots)
        m_snapshots.clear();
}

bool StatsDerivedCache::mergeWarmResults(
    const QHash<StatsProjectFilter, StatsDerived> &results, qint64 version, const QString &dayKey)
{
    if (version != m_version || dayKey != m_dayKey)
        return false;
    for (auto it = results.cbegin(); it != results.cend(); ++it)
        if (!m_entries.contains(it.key()))
            m_entries.insert(it.key(), it.value());
    return true;
}

} // namespace Tavelune
