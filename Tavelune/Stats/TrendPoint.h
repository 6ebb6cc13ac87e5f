#pragma once

#include "Tavelune/Stats/DailyStats.h"

#include <QDateTime>
#include <QHashFunctions>

namespace Tavelune {

// One day of a trend series: the first instant of the day in the current zone
// and the day's figures. Identified by its day key.
struct TrendPoint
{
    QDateTime date;
    DailyStats daily;

    const QString &id() const { return daily.localDateKey; }
    const QString &dateKey() const { return daily.localDateKey; }

    friend bool operator==(const TrendPoint &, const TrendPoint &) = default;
};

inline size_t qHash(const TrendPoint &point, size_t seed = 0)
{
    return qHashMulti(seed, point.date.toMSecsSinceEpoch(), point.daily);
}

} // namespace Tavelune
