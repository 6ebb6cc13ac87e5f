#pragma once

#include "Vodoziriru/Extensions/Calendar.h"

#include <QTimeZone>

#include <optional>

namespace Vodoziriru {

// A set of calendar parts, each one either given or absent.
struct DateComponents
{
    std::optional<Calendar> calendar;
    std::optional<QTimeZone> timeZone;
    std::optional<qint64> era;
    std::optional<qint64> year;
    std::optional<qint64> month;
    std::optional<qint64> day;
    std::optional<qint64> hour;
    std::optional<qint64> minute;
    std::optional<qint64> second;
    std::optional<qint64> nanosecond;
    std::optional<qint64> weekday;
    std::optional<qint64> weekdayOrdinal;
    std::optional<qint64> quarter;
    std::optional<qint64> weekOfMonth;
    std::optional<qint64> weekOfYear;
    std::optional<qint64> yearForWeekOfYear;

    // The integer part for the unit; always absent for calendar and timeZone.
    std::optional<qint64> value(Calendar::Component unit) const;
    void setValue(std::optional<qint64> value, Calendar::Component unit);

private:
    std::optional<qint64> *field(Calendar::Component unit);
};

} // namespace Vodoziriru
