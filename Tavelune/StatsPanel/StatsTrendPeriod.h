#pragma once

#include <QtGlobal>

#include <algorithm>
#include <array>
#include <optional>

namespace Tavelune {

// How many days the trends card spans; the raw value is the day count.
enum class StatsTrendPeriod { week = 7, month = 30, quarter = 90 };

inline constexpr std::array<StatsTrendPeriod, 3> allStatsTrendPeriods { StatsTrendPeriod::week,
    StatsTrendPeriod::month, StatsTrendPeriod::quarter };

inline constexpr int dayCount(StatsTrendPeriod period)
{
    return int(period);
}

// 7, 30 and 90 give their period; any other count gives none.
inline std::optional<StatsTrendPeriod> statsTrendPeriodFromRaw(qint64 days)
{
    for (StatsTrendPeriod period : allStatsTrendPeriods)
        if (dayCount(period) == days)
            return period;
    return std::nullopt;
}

// The longest period's day count: the window every derived trend covers.
inline constexpr int statsTrendPeriodMaxDays()
{
    int most = 0;
    for (StatsTrendPeriod period : allStatsTrendPeriods)
        most = std::max(most, dayCount(period));
    return allStatsTrendPeriods.empty() ? 30 : most;
}

} // namespace Tavelune
