/*
 * Turns session history into a sorted list of day keys and a trend series, either from a flat list
 * under a filter or from sessions already grouped by day. Both ways end in deriveTrendSeries().
 */
#include "Tavelune/StatsPanel/StatsDerived.h"

#include "Tavelune/Stats/TrendSeries.h"

#include <QSet>

#include <algorithm>

namespace Tavelune {

StatsDerived StatsDerived::compute(const QList<TimerSession> &sessions, const StatsProjectFilter &filter,
    int windowDays, const QDateTime &now)
{
    // Only the trend's days need their sessions; every other day needs its key.
    const auto window = trendDays(windowDays, now, StatsCalendar::dayCalendar());
    const QString firstTrendKey = window.empty() ? QString() : window.front().first;
    QSet<QString> keys;
    SessionsByDay recent;
    for (const TimerSession &session : sessions) {
        if (!filter.matches(session))
            continue;
        keys.insert(session.localDateKey);
        // Keys are compared as text, which relies on their sorting in date order. Sessions before
        // the window still count as days above but are not copied.
        if (!window.empty() && session.localDateKey >= firstTrendKey)
            recent[session.localDateKey].push_back(session);
    }
    StatsDerived derived;
    derived.days = QStringList(keys.cbegin(), keys.cend());
    // The set drops duplicate keys but has no order of its own.
    std::sort(derived.days.begin(), derived.days.end());
    derived.trend = deriveTrendSeries(recent, windowDays, now);
    return derived;
}

StatsDerived StatsDerived::fromByDay(const SessionsByDay &byDay, int windowDays, const QDateTime &now)
{
    StatsDerived derived;
    derived.days = byDay.keys();
    std::sort(derived.days.begin(), derived.days.end());
    derived.trend = deriveTrendSeries(byDay, windowDays, now);
    return derived;
}

} // namespace Tavelune
