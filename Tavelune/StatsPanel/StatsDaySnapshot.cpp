/*
 * Builds a self-contained picture of one day from the statistics model. The matching sessions are
 * collected and sorted first, because the figures under a project filter are derived from that
 * list.
 */
#include "Tavelune/StatsPanel/StatsDaySnapshot.h"

#include "Tavelune/Stats/Stats.h"

#include <algorithm>

namespace Tavelune {

QList<TimerSession> StatsDaySnapshot::filteredSessions(
    const Stats &stats, const QString &dateKey, const StatsProjectFilter &filter)
{
    QList<TimerSession> sessions;
    const auto day = stats.byDay().constFind(dateKey);
    // A day the model does not hold gives an empty list.
    if (day == stats.byDay().cend())
        return sessions;
    sessions.reserve(qsizetype(day->size()));
    for (const TimerSession &session : *day)
        if (filter.matches(session))
            sessions.push_back(session);
    // Sessions with the same start keep the model's order, so repeated builds of unchanged data
    // compare equal.
    std::stable_sort(sessions.begin(), sessions.end(),
        [](const TimerSession &a, const TimerSession &b) { return a.startedAt < b.startedAt; });
    return sessions;
}

StatsDaySnapshot StatsDaySnapshot::build(
    Stats &stats, const QString &dateKey, const StatsProjectFilter &filter, const QDateTime &now)
{
    const Vodoziriru::Calendar calendar = StatsCalendar::dayCalendar();
    StatsDaySnapshot snapshot;
    snapshot.dateKey = dateKey;
    snapshot.sessions = filteredSessions(stats, dateKey, filter);
    // The model's own figures cover the whole day, so they serve only the filter that lets
    // everything through.
    snapshot.daily = filter.isAll()
        ? stats.dailyStats(dateKey)
        : deriveDailyStats(
            std::span<const TimerSession>(snapshot.sessions.cbegin(), snapshot.sessions.cend()), dateKey);
    snapshot.date = StatsCalendar::date(dateKey, calendar).value_or(calendar.startOfDay(now));
    snapshot.isToday = dateKey == StatsCalendar::dayKey(now, calendar);
    return snapshot;
}

} // namespace Tavelune
