#pragma once

#include "Tavelune/Stats/TrendPoint.h"

#include <optional>
#include <span>

namespace Tavelune {

// Totals of a run of consecutive days (a week, month or quarter of a trend
// series). The average counts only the days from the first active one on, so
// a period that began before the user did is not diluted by the days before.
struct TrendPeriodSummary
{
    qint64 focusSec = 0;
    qint64 breakSec = 0;
    qint64 focusSessions = 0;
    qint64 breakSessions = 0;
    std::optional<qint64> extraFocusSec;
    std::optional<qint64> averageFocusSec;
    qint64 activeDays = 0;
    qint64 denominatorDays = 0;

    static TrendPeriodSummary make(std::span<const TrendPoint> points);

    friend bool operator==(const TrendPeriodSummary &, const TrendPeriodSummary &) = default;
};

} // namespace Tavelune
