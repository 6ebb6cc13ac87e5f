#pragma once

#include "Tavelune/Stats/StatsCalendar.h"
#include "Tavelune/Stats/TrendPoint.h"

#include <QDateTime>

#include <utility>
#include <vector>

namespace Tavelune {

// The `count` calendar days that end with the day holding `endingAt`, oldest
// first, as (day key, first instant of the day). Days advance by calendar day,
// so a 23- or 25-hour day is still one step.
std::vector<std::pair<QString, QDateTime>> trendDays(
    qint64 count, const QDateTime &endingAt, const Vodoziriru::Calendar &calendar);

// One point per day of the run ending with the day of `endingAt`, in the
// current time zone; days without sessions carry empty figures.
std::vector<TrendPoint> deriveTrendSeries(const SessionsByDay &byDay, qint64 days, const QDateTime &endingAt);
std::vector<TrendPoint> deriveTrendSeries(
    const QList<TimerSession> &sessions, qint64 days, const QDateTime &endingAt);

} // namespace Tavelune
