/*
 * Brings another statistics file into the live one, either as a plain merge or as a restore that
 * first turns the backup into a plan. Both paths build the merged result beside the live file and
 * stop without saving or notifying when nothing differs. Otherwise the result replaces the live
 * file through one shared step, which rebuilds the day index, saves and announces the change. The
 * summary has to be counted before that step, while the old content still exists.
 */
#include "Tavelune/Stats/Stats.h"

#include "Platform/NotificationCenter.h"
#include "Tavelune/Stats/StatsLog.h"

#include <QElapsedTimer>

namespace Tavelune {

namespace {

// Identifier -> session; a repeated identifier keeps its first copy.
QHash<QUuid, TimerSession> sessionMap(const QList<TimerSession> &sessions)
{
    // insert() would overwrite an earlier entry, so the contains() check is what keeps the first
    // copy.
    QHash<QUuid, TimerSession> map;
    map.reserve(qsizetype(sessions.size()));
    for (const TimerSession &s : sessions)
        if (!map.contains(s.id))
            map.insert(s.id, s);
    return map;
}

QString elapsedMs(const QElapsedTimer &clock)
{
    return QString::asprintf("%.1f", double(clock.nsecsElapsed()) / 1'000'000.0);
}

} // namespace

// Puts a plus before zero and positive counts and the minus sign U+2212 before negative ones: 0
// gives "+0", and -3 gives the sign followed by 3.
QString Stats::signedCount(qint64 value)
{
    return value >= 0 ? QStringLiteral("+%1").arg(value) : QStringLiteral("\u2212%1").arg(-value);
}

// Sessions are matched by identifier: going from A, B to a changed B and C counts one added, one
// changed and one removed. Projects and tombstones are only net size differences, so one project
// gained and one lost gives 0 while `changed` is still true.
StatsMergeSummary Stats::mergeSummary(const StatsFile &before, const StatsFile &after)
{
    const auto c = sessionMap(before.sessions);
    const auto m = sessionMap(after.sessions);
    StatsMergeSummary summary;
    for (auto it = m.cbegin(); it != m.cend(); ++it) {
        if (!c.contains(it.key()))
            ++summary.sessionsAdded;
        else if (StatsFile::sessionChanged(it.key(), c, m))
            ++summary.sessionsChanged;
    }
    for (auto it = c.cbegin(); it != c.cend(); ++it)
        if (!m.contains(it.key()))
            ++summary.sessionsRemoved;
    summary.projectsDelta = qint64(after.projects.size()) - qint64(before.projects.size());
    summary.tombstonesDelta = qint64(after.tombstones.size()) - qint64(before.tombstones.size());
    summary.changed = !(after == before);
    return summary;
}

// The day index is derived from the file's sessions, so it is rebuilt before anyone is told of the
// change. Observers come last and find the new content in place.
void Stats::applyMerged(StatsFile merged)
{
    m_file = std::move(merged);
    m_byDay = groupSessionsByDay(m_file.sessions);
    noteDataChanged();
    saveWithReload();
    if (onDatabaseReloaded)
        onDatabaseReloaded();
    Platform::NotificationCenter::defaultCenter().post(
        QString::fromLatin1(didMergeExternalNotification), this);
    emit statsDidMergeExternal();
}

StatsMergeSummary Stats::mergeExternal(const StatsFile &external, const QString &source)
{
    QElapsedTimer clock;
    clock.start();
    StatsFile merged = m_file.merged(external);
    if (merged == m_file) {
        qCInfo(lcSync).noquote() << QStringLiteral(
            "stats: merge %1: +0 sessions +0 projects +0 graves \u2192 no-op (%2 ms)")
                                        .arg(source, elapsedMs(clock));
        return {};
    }
    // Must precede applyMerged(), which overwrites m_file and takes `merged` by move.
    const StatsMergeSummary summary = mergeSummary(m_file, merged);
    applyMerged(std::move(merged));
    qCInfo(lcSync).noquote() << QStringLiteral(
        "stats: merge %1: %2 sessions %3 projects %4 graves \u2192 changed (%5 ms)")
                                    .arg(source, signedCount(summary.sessionsAdded),
                                        signedCount(summary.projectsDelta),
                                        signedCount(summary.tombstonesDelta), elapsedMs(clock));
    return summary;
}

StatsRestoreSummary Stats::restore(const StatsFile &from, const QString &source)
{
    QElapsedTimer clock;
    clock.start();
    // The plan's adjusted backup is what gets merged, not `from` itself.
    const StatsFile::RestorePlan plan = m_file.makeRestorePlan(from, now());
    StatsFile merged = m_file.merged(plan.backup);
    const StatsMergeSummary m = mergeSummary(m_file, merged);
    // The plan's own counts go in even for a no-op, so the caller still learns how many records
    // were skipped.
    const StatsRestoreSummary summary { m.changed, m.sessionsAdded, m.projectsDelta, m.tombstonesDelta,
        m.sessionsChanged, m.sessionsRemoved, plan.resurrectedProjects, plan.resurrectedSessions,
        plan.relinkedSessions, plan.skipped, plan.maxHops };
    if (merged == m_file) {
        qCInfo(lcSync).noquote()
            << QStringLiteral("stats: restore %1: no-op (%2 ms)").arg(source, elapsedMs(clock));
        return summary;
    }
    applyMerged(std::move(merged));
    qCInfo(lcSync).noquote() << QStringLiteral(
        "stats: restore %1: resurrected %2 projects %3 sessions relinked %4 "
        "\u2192 changed (%5 ms)")
                                    .arg(source)
                                    .arg(plan.resurrectedProjects)
                                    .arg(plan.resurrectedSessions)
                                    .arg(plan.relinkedSessions)
                                    .arg(elapsedMs(clock));
    return summary;
}

} // namespace Tavelune
