#pragma once

namespace Vodoziriru {

// The units of the Gregorian calendar that date operations read, add and
// count.
enum class CalendarComponent {
    era,
    year,
    month,
    day,
    hour,
    minute,
    second,
    nanosecond,
    weekday,
    weekOfMonth,
    weekOfYear,
    yearForWeekOfYear,
};

} // namespace Vodoziriru
