/*
 * Folds a run of daily figures into totals in one pass, then takes the average from where the
 * first active day stands.
 */
#include "Tavelune/Stats/TrendPeriodSummary.h"

namespace Tavelune {

namespace {

// Cancelled sessions count in none of these, so a day of cancelled sessions only is idle.
bool isActive(const DailyStats &d)
{
    return d.focusTimeSec > 0 || d.breakTimeSec > 0 || d.focusSessionCount >= 1 || d.breakSessionCount >= 1;
}

} // namespace

TrendPeriodSummary TrendPeriodSummary::make(std::span<const TrendPoint> points)
{
    TrendPeriodSummary s;
    std::optional<qsizetype> firstActive;
    for (qsizetype i = 0; i < qsizetype(points.size()); ++i) {
        const DailyStats &d = points[size_t(i)].daily;
        s.focusSec += d.focusTimeSec;
        s.breakSec += d.breakTimeSec;
        s.focusSessions += d.focusSessionCount;
        s.breakSessions += d.breakSessionCount;
        // Stays unset until some day carries the figure, which keeps "unknown" apart from zero.
        if (d.extraFocusSec)
            s.extraFocusSec = s.extraFocusSec.value_or(0) + *d.extraFocusSec;
        if (isActive(d)) {
            ++s.activeDays;
            if (!firstActive)
                firstActive = i;
        }
    }
    if (firstActive) {
        // Seven points with the first active one at index 2 give 7 - 2 = 5 days, so 3600 s average
        // 720. The index is below the size, so the divisor is at least 1.
        s.denominatorDays = qint64(points.size()) - *firstActive;
        s.averageFocusSec = s.focusSec / s.denominatorDays;
    }
    return s;
}

} // namespace Tavelune
