/*
 * Moves instants by calendar units, sets single units, finds the first and last second of a period
 * and rounds to minute steps. The work goes through the current calendar, and a step for which it
 * yields nothing ends in an absent result or a fallback instant. Period starts come from cutting a
 * date down to its larger parts and rebuilding it; period ends are one second before the next
 * start.
 */
#include "Vodoziriru/Extensions/Date+Arithmetic.h"

#include "Vodoziriru/Extensions/Date+Construction.h"
#include "Vodoziriru/Extensions/DateComponents.h"

namespace Vodoziriru {

using C = Calendar::Component;

namespace {

// Reads only the parts down to the unit and rebuilds a date from them, so smaller parts drop out:
// 14:07:09 cut to the hour is 14:00:00. Days give nothing here; beginning and end use startOfDay
// for them.
std::optional<QDateTime> startOfPeriod(const Calendar &calendar, const QDateTime &date, C unit)
{
    switch (unit) {
    case C::year:
        return calendar.date(calendar.dateComponents({ C::era, C::year }, date), date);
    case C::month:
        return calendar.date(calendar.dateComponents({ C::era, C::year, C::month }, date), date);
    case C::hour:
        return calendar.date(
            calendar.dateComponents({ C::era, C::year, C::month, C::day, C::hour }, date), date);
    case C::minute:
        return calendar.date(
            calendar.dateComponents({ C::era, C::year, C::month, C::day, C::hour, C::minute }, date), date);
    case C::second:
        return calendar.date(calendar.dateComponents(
                                 { C::era, C::year, C::month, C::day, C::hour, C::minute, C::second }, date),
            date);
    case C::weekOfYear:
    case C::weekOfMonth:
        // Both week units share one start. The week number is paired with the week-based year
        // because a week around New Year can count towards a different year than some of its days.
        return calendar.date(calendar.dateComponents({ C::yearForWeekOfYear, C::weekOfYear }, date), date);
    default:
        return std::nullopt;
    }
}

std::optional<QDateTime> oneSecondBefore(const Calendar &calendar, const std::optional<QDateTime> &date)
{
    return date ? calendar.dateByAdding(C::second, -1, *date) : std::nullopt;
}

QDateTime roundedToMinutes(const QDateTime &date, qint64 step, qint64 threshold)
{
    const Calendar calendar = Calendar::current();
    DateComponents parts
        = calendar.dateComponents({ C::era, C::year, C::month, C::day, C::hour, C::minute }, date);
    // With step 5 and threshold 2, minute 42 leaves 2 and gives 40, while 43 leaves 3 and gives
    // 45. Minute 58 becomes 60, which the calendar carries into the next hour.
    const qint64 remainder = *parts.minute % step;
    parts.minute = *parts.minute - remainder + (remainder > threshold ? step : 0);
    return calendar.date(parts, date).value_or(date);
}

} // namespace

QDateTime adding(const QDateTime &date, Calendar::Component unit, qint64 value)
{
    return Calendar::current().dateByAdding(unit, value, date).value_or(date);
}

void add(QDateTime &date, Calendar::Component unit, qint64 value)
{
    if (const auto moved = Calendar::current().dateByAdding(unit, value, date))
        date = *moved;
}

std::optional<QDateTime> changing(const QDateTime &date, Calendar::Component unit, qint64 value)
{
    switch (unit) {
    case C::year: {
        qint64 difference = 0;
        // The year has no enclosing unit to bound it, so the difference itself is checked for
        // overflow. Setting 2024 on a date in 2021 adds 3 years.
        if (value < 1 || __builtin_sub_overflow(value, year(date), &difference))
            return std::nullopt;
        return Calendar::current().dateByAdding(C::year, difference, date);
    }
    case C::month:
    case C::day:
    case C::hour:
    case C::minute:
    case C::second:
    case C::nanosecond:
        return changingInRange(date, unit, value);
    default:
        return Calendar::current().dateBySetting(unit, value, date);
    }
}

std::optional<QDateTime> beginning(const QDateTime &date, Calendar::Component of)
{
    const Calendar calendar = Calendar::current();
    if (of == C::day)
        return calendar.startOfDay(date);
    return startOfPeriod(calendar, date, of);
}

std::optional<QDateTime> end(const QDateTime &date, Calendar::Component of)
{
    const Calendar calendar = Calendar::current();
    // Steps one unit on before cutting down: a date in January moves into February, whose start
    // less one second is 31 January 23:59:59.
    const auto startOfNext = [&](C unit) -> std::optional<QDateTime> {
        const auto next = calendar.dateByAdding(unit, 1, date);
        return next ? startOfPeriod(calendar, *next, unit) : std::nullopt;
    };
    switch (of) {
    case C::second:
    case C::minute:
    case C::hour:
    case C::month:
    case C::year:
        return oneSecondBefore(calendar, startOfNext(of));
    case C::day: {
        // The step is a calendar day, not 24 hours, since a day with a clock change is shorter or
        // longer.
        const auto next = calendar.dateByAdding(C::day, 1, date);
        return next ? oneSecondBefore(calendar, calendar.startOfDay(*next)) : std::nullopt;
    }
    case C::weekOfYear:
    case C::weekOfMonth: {
        const auto start = startOfPeriod(calendar, date, of);
        return start ? oneSecondBefore(calendar, calendar.dateByAdding(C::day, 7, *start)) : std::nullopt;
    }
    default:
        return std::nullopt;
    }
}

QDateTime nearestFiveMinutes(const QDateTime &date)
{
    return roundedToMinutes(date, 5, 2);
}

QDateTime nearestTenMinutes(const QDateTime &date)
{
    return roundedToMinutes(date, 10, 4);
}

QDateTime nearestQuarterHour(const QDateTime &date)
{
    return roundedToMinutes(date, 15, 7);
}

QDateTime nearestHalfHour(const QDateTime &date)
{
    return roundedToMinutes(date, 30, 14);
}

QDateTime nearestHour(const QDateTime &date)
{
    const Calendar calendar = Calendar::current();
    const auto start
        = calendar.date(calendar.dateComponents({ C::era, C::year, C::month, C::day, C::hour }, date), date);
    if (!start)
        return date;
    // Seconds play no part: 14:29:59 gives 14:00 and 14:30:00 gives 15:00.
    if (calendar.component(C::minute, date) < 30)
        return *start;
    return calendar.dateByAdding(C::hour, 1, *start).value_or(*start);
}

QDateTime yesterday(const QDateTime &date)
{
    // When the calendar yields nothing, the result is the current moment, not the given date as in
    // adding.
    return Calendar::current().dateByAdding(C::day, -1, date).value_or(QDateTime::currentDateTime());
}

QDateTime tomorrow(const QDateTime &date)
{
    return Calendar::current().dateByAdding(C::day, 1, date).value_or(QDateTime::currentDateTime());
}

} // namespace Vodoziriru
