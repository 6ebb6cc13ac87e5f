/*
 * Reads single calendar parts of an instant, builds instants from parts or Unix seconds, and
 * changes one part in place. The readers go through one helper that asks the current calendar.
 * Most setters go through changingInRange, which checks the value against the enclosing unit and
 * then adds the difference; the year and millisecond setters do their own checks. A setter whose
 * change is refused leaves the date as it was.
 */
#include "Vodoziriru/Extensions/Date+Construction.h"

#include "Vodoziriru/Extensions/DateComponents.h"

#include <cmath>

namespace Vodoziriru {

using C = Calendar::Component;

namespace {

qint64 part(C unit, const QDateTime &date)
{
    return Calendar::current().component(unit, date);
}

// The unit within which a value must fit, such as the month for a day. Units without an entry make
// changingInRange return nothing, so a new range-checked unit needs a case here.
std::optional<C> enclosingUnit(C unit)
{
    switch (unit) {
    case C::month:
        return C::year;
    case C::day:
        return C::month;
    case C::hour:
        return C::day;
    case C::minute:
        return C::hour;
    case C::second:
        return C::minute;
    case C::nanosecond:
        return C::second;
    default:
        return std::nullopt;
    }
}

void assignIfPresent(QDateTime &date, const std::optional<QDateTime> &changed)
{
    if (changed)
        date = *changed;
}

} // namespace

qint64 currentComponent(Calendar::Component unit)
{
    return part(unit, QDateTime::currentDateTime());
}

std::optional<QDateTime> makeDate(std::optional<Calendar> calendar, std::optional<QTimeZone> timeZone,
    std::optional<qint64> era, std::optional<qint64> year, std::optional<qint64> month,
    std::optional<qint64> day, std::optional<qint64> hour, std::optional<qint64> minute,
    std::optional<qint64> second, std::optional<qint64> nanosecond)
{
    if (!calendar)
        return std::nullopt;
    DateComponents parts;
    // The calendar is copied, not moved, because it is still needed for the final call. Parts
    // passed as absent stay absent.
    parts.calendar = calendar;
    parts.timeZone = std::move(timeZone);
    parts.era = era;
    parts.year = year;
    parts.month = month;
    parts.day = day;
    parts.hour = hour;
    parts.minute = minute;
    parts.second = second;
    parts.nanosecond = nanosecond;
    return calendar->date(parts);
}

QDateTime dateFromUnixTimestamp(double unixTimestamp)
{
    // Flooring rounds towards the earlier millisecond on both sides of 1970: 1.2345 s gives 1234
    // ms and -1.2345 s gives -1235 ms. The negated comparison below also catches NaN, and its
    // limit keeps the cast within 64 bits.
    const double ms = std::floor(unixTimestamp * 1000.0);
    // Beyond what a millisecond count holds there is no instant to give.
    if (!(std::abs(ms) < 9.2e18))
        return {};
    return QDateTime::fromMSecsSinceEpoch(qint64(ms), QTimeZone::systemTimeZone());
}

qint64 era(const QDateTime &date)
{
    return part(C::era, date);
}

qint64 year(const QDateTime &date)
{
    return part(C::year, date);
}

qint64 month(const QDateTime &date)
{
    return part(C::month, date);
}

qint64 day(const QDateTime &date)
{
    return part(C::day, date);
}

qint64 weekday(const QDateTime &date)
{
    return part(C::weekday, date);
}

qint64 hour(const QDateTime &date)
{
    return part(C::hour, date);
}

qint64 minute(const QDateTime &date)
{
    return part(C::minute, date);
}

qint64 second(const QDateTime &date)
{
    return part(C::second, date);
}

qint64 nanosecond(const QDateTime &date)
{
    return part(C::nanosecond, date);
}

qint64 millisecond(const QDateTime &date)
{
    // Integer division drops the finer digits: 123,999,999 ns is 123 ms.
    return nanosecond(date) / 1'000'000;
}

qint64 quarter(const QDateTime &date)
{
    const Calendar calendar = Calendar::current();
    const double months = double(calendar.monthSymbols().size());
    // With 12 months a quarter spans 3, so month 3 gives 1.0 and quarter 1, while month 4 gives
    // 1.33 and rounds up to quarter 2.
    return qint64(std::ceil(double(calendar.component(C::month, date)) / (months * 0.25)));
}

qint64 weekOfYear(const QDateTime &date)
{
    return part(C::weekOfYear, date);
}

qint64 weekOfMonth(const QDateTime &date)
{
    return part(C::weekOfMonth, date);
}

Calendar calendar(const QDateTime &)
{
    return Calendar::current();
}

double unixTimestamp(const QDateTime &date)
{
    return double(date.toMSecsSinceEpoch()) / 1000.0;
}

std::optional<QDateTime> changingInRange(const QDateTime &date, Calendar::Component unit, qint64 value)
{
    const auto enclosing = enclosingUnit(unit);
    if (!enclosing)
        return std::nullopt;
    const Calendar calendar = Calendar::current();
    // The range is half-open and depends on the date: if a month's days run from 1 up to but not
    // including 30, day 29 passes and day 30 is refused.
    const auto range = calendar.range(unit, *enclosing, date);
    if (!range || value < range->first || value >= range->second)
        return std::nullopt;
    // Setting day 10 on the 15th adds -5 days. The value has passed the range check by now, so the
    // difference stays small.
    return calendar.dateByAdding(unit, value - calendar.component(unit, date), date);
}

void setYear(QDateTime &date, qint64 value)
{
    if (value < 1)
        return;
    // Unlike the smaller units, the year is not range-checked, so an extreme value is stopped
    // where the difference would overflow.
    qint64 difference = 0;
    if (__builtin_sub_overflow(value, year(date), &difference))
        return;
    assignIfPresent(date, Calendar::current().dateByAdding(C::year, difference, date));
}

void setMonth(QDateTime &date, qint64 value)
{
    assignIfPresent(date, changingInRange(date, C::month, value));
}

void setDay(QDateTime &date, qint64 value)
{
    assignIfPresent(date, changingInRange(date, C::day, value));
}

void setHour(QDateTime &date, qint64 value)
{
    assignIfPresent(date, changingInRange(date, C::hour, value));
}

void setMinute(QDateTime &date, qint64 value)
{
    assignIfPresent(date, changingInRange(date, C::minute, value));
}

void setSecond(QDateTime &date, qint64 value)
{
    assignIfPresent(date, changingInRange(date, C::second, value));
}

void setNanosecond(QDateTime &date, qint64 value)
{
    assignIfPresent(date, changingInRange(date, C::nanosecond, value));
}

void setMillisecond(QDateTime &date, qint64 value)
{
    qint64 nanoseconds = 0;
    // The multiplication is checked so that a huge value cannot wrap round into the accepted
    // range. 999 passes as 999,000,000 ns; 1000 would be a full second and is refused, as is
    // anything negative.
    if (__builtin_mul_overflow(value, qint64(1'000'000), &nanoseconds) || nanoseconds < 0
        || nanoseconds >= 1'000'000'000)
        return;
    assignIfPresent(date, Calendar::current().dateBySetting(C::nanosecond, nanoseconds, date));
}

} // namespace Vodoziriru
