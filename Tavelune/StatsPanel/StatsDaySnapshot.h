#pragma once

#include "Tavelune/Stats/DailyStats.h"
#include "Tavelune/Stats/TimerSession.h"
#include "Tavelune/StatsPanel/StatsProjectFilter.h"

#include <QDateTime>
#include <QList>
#include <QString>

namespace Tavelune {

class Stats;

// One day of the statistics page under one project filter: its sessions in
// order of start and its figures. `isToday` is as of when it was built.
struct StatsDaySnapshot
{
    QString dateKey;
    QDateTime date; // start of the day
    bool isToday = false;
    DailyStats daily;
    QList<TimerSession> sessions;

    // The day as the statistics model holds it now; `todayKey` is the key of
    // the current day. A key that does not parse is dated at the start of today.
    static StatsDaySnapshot build(
        Stats &stats, const QString &dateKey, const StatsProjectFilter &filter, const QDateTime &now);
    // The model's sessions of the day that the filter matches, stably sorted by start.
    static QList<TimerSession> filteredSessions(
        const Stats &stats, const QString &dateKey, const StatsProjectFilter &filter);

    friend bool operator==(const StatsDaySnapshot &, const StatsDaySnapshot &) = default;
};

} // namespace Tavelune
