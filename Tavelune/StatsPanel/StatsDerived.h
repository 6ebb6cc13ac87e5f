#pragma once

#include "Tavelune/Stats/StatsCalendar.h"
#include "Tavelune/Stats/TrendPoint.h"
#include "Tavelune/StatsPanel/StatsProjectFilter.h"

#include <QDateTime>
#include <QList>
#include <QStringList>

#include <vector>

namespace Tavelune {

// What the statistics page derives from the whole history under one filter:
// the keys of the days with sessions, ascending, and the trend of the last
// days. Pure; the warm-up computes it off the main thread.
struct StatsDerived
{
    QStringList days;
    std::vector<TrendPoint> trend;

    static StatsDerived compute(const QList<TimerSession> &sessions, const StatsProjectFilter &filter,
        int windowDays, const QDateTime &now);
    // The same from sessions already grouped by day (all of them, unfiltered).
    static StatsDerived fromByDay(const SessionsByDay &byDay, int windowDays, const QDateTime &now);

    friend bool operator==(const StatsDerived &, const StatsDerived &) = default;
};

} // namespace Tavelune
