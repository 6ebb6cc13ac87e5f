/*
 * Lays out a run of calendar days and pairs each with the figures derived for its key.
 */
#include "Tavelune/Stats/TrendSeries.h"

#include <algorithm>

namespace Tavelune {

std::vector<std::pair<QString, QDateTime>> trendDays(
    qint64 count, const QDateTime &endingAt, const Vodoziriru::Calendar &calendar)
{
    std::vector<std::pair<QString, QDateTime>> days;
    if (count < 1)
        return days;
    // Caps only the memory reserved up front; the vector still grows for longer runs.
    days.reserve(size_t(std::min<qint64>(count, 1000)));
    const QDateTime start = calendar.startOfDay(endingAt);
    // A count of 3 gives the offsets -2, -1, 0, all taken from the same start.
    for (qint64 offset = -(count - 1); offset <= 0; ++offset) {
        const std::optional<QDateTime> date
            = calendar.dateByAdding(Vodoziriru::Calendar::Component::day, offset, start);
        // A day the calendar cannot work out is left out, so the result may be shorter than count.
        if (date)
            days.emplace_back(StatsCalendar::dayKey(*date, calendar), *date);
    }
    return days;
}

std::vector<TrendPoint> deriveTrendSeries(const SessionsByDay &byDay, qint64 days, const QDateTime &endingAt)
{
    std::vector<TrendPoint> points;
    // A negative number of days becomes 0, which yields an empty series.
    const auto run = trendDays(std::max<qint64>(days, 0), endingAt, StatsCalendar::dayCalendar());
    points.reserve(run.size());
    for (const auto &[key, date] : run)
        points.push_back({ date, deriveDailyStats(byDay, key) });
    return points;
}

std::vector<TrendPoint> deriveTrendSeries(
    const QList<TimerSession> &sessions, qint64 days, const QDateTime &endingAt)
{
    return deriveTrendSeries(groupSessionsByDay(sessions), days, endingAt);
}

} // namespace Tavelune
