/*
 * Serves the derived figures and day snapshots of the statistics page from a cache and computes on
 * the calling thread whatever it lacks. Lookups first validate the cache against the data version
 * and today's key. A warm-up gathers the chips' missing filters, computes them in the background,
 * returns through the main queue to merge the results, and then looks for missing filters again.
 */
#include "Tavelune/StatsPanel/StatsPanelViewModel.h"

#include "Tavelune/Projects/ProjectsModel.h"
#include "Tavelune/Stats/Stats.h"

#include "Platform/DispatchQueue.h"

#include <QPointer>

namespace Tavelune {

void StatsPanelViewModel::validateCache()
{
    m_derivedCache.validate(m_env.stats->dataVersion(), todayKey());
}

StatsDerived StatsPanelViewModel::computeOnMainThread(const StatsProjectFilter &filter) const
{
    // The model's own day index holds the same grouping as a fresh one of all sessions.
    if (filter.isAll())
        return StatsDerived::fromByDay(m_env.stats->byDay(), derivedWindowDays, now());
    return StatsDerived::compute(m_env.stats->file().sessions, filter, derivedWindowDays, now());
}

const StatsDerived &StatsPanelViewModel::derived(const StatsProjectFilter &filter)
{
    validateCache();
    if (!m_derivedCache.hasDerived(filter))
        m_derivedCache.store(filter, computeOnMainThread(filter));
    return *m_derivedCache.derived(filter);
}

StatsDaySnapshot StatsPanelViewModel::snapshot(const StatsProjectFilter &filter, const QString &dateKey)
{
    validateCache();
    const StatsDerivedCache::SnapshotKey key { filter, dateKey };
    if (const StatsDaySnapshot *cached = m_derivedCache.snapshot(key))
        return *cached;
    StatsDaySnapshot built = StatsDaySnapshot::build(*m_env.stats, dateKey, filter, now());
    // Makes room before storing, so that this pass cannot drop the snapshot just built.
    m_derivedCache.evictSnapshotsIfNeeded();
    m_derivedCache.store(key, built);
    return built;
}

void StatsPanelViewModel::warmDerivedCache()
{
    // One warm-up runs at a time. finishWarmUp clears the flag and calls back here, so filters
    // that turn up meanwhile are found then.
    if (m_warming)
        return;
    validateCache();
    QList<StatsProjectFilter> pending;
    for (const StatsProjectChip &chip : projectChips(m_env.projects->projects(), FreeFlowSlot::last()))
        if (!m_derivedCache.hasDerived(chip.filter))
            pending << chip.filter;
    if (pending.isEmpty())
        return;
    // Taken together with the sessions, so that the merge can tell which data and day the results
    // belong to even if either has moved on by then.
    const qint64 version = m_env.stats->dataVersion();
    const QString dayKey = todayKey();
    const QDateTime at = now();
    const QList<TimerSession> sessions = m_env.stats->file().sessions; // shared, not copied
    m_warming = true;
    QPointer<StatsPanelViewModel> weak(this);
    m_env.background([weak, pending, sessions, at, version, dayKey] {
        QHash<StatsProjectFilter, StatsDerived> results;
        for (const StatsProjectFilter &filter : pending)
            results.insert(filter, StatsDerived::compute(sessions, filter, derivedWindowDays, at));
        Platform::DispatchQueue::main()->async([weak, results = std::move(results), version, dayKey] {
            if (weak)
                weak->finishWarmUp(results, version, dayKey);
        });
    });
}

void StatsPanelViewModel::finishWarmUp(
    const QHash<StatsProjectFilter, StatsDerived> &results, qint64 version, const QString &dayKey)
{
    m_warming = false;
    m_derivedCache.mergeWarmResults(results, version, dayKey);
    // A change during the run may have left filters without figures; the chain ends once nothing
    // is pending.
    warmDerivedCache();
}

} // namespace Tavelune
