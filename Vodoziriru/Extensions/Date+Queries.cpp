/*
 * Answers yes-or-no questions about an instant, measures elapsed time and draws random instants.
 * Day, week, month and year questions go to the current calendar, while elapsed time is plain
 * arithmetic on milliseconds. The random functions here only supply the system generator to the
 * header's templates.
 */
#include "Vodoziriru/Extensions/Date+Queries.h"

#include <QTimeZone>

#include <cstdlib>

namespace Vodoziriru {

using C = Calendar::Component;

bool isInFuture(const QDateTime &date, const QDateTime &now)
{
    return date > now;
}

bool isInPast(const QDateTime &date, const QDateTime &now)
{
    return date < now;
}

bool isInToday(const QDateTime &date, const QDateTime &now)
{
    return Calendar::current().isDateInToday(date, now);
}

bool isInYesterday(const QDateTime &date, const QDateTime &now)
{
    return Calendar::current().isDateInYesterday(date, now);
}

bool isInTomorrow(const QDateTime &date, const QDateTime &now)
{
    return Calendar::current().isDateInTomorrow(date, now);
}

bool isInWeekend(const QDateTime &date)
{
    return Calendar::current().isDateInWeekend(date);
}

bool isWorkday(const QDateTime &date)
{
    // Only the weekend counts; public holidays are workdays here.
    return !isInWeekend(date);
}

bool isInCurrentWeek(const QDateTime &date, const QDateTime &now)
{
    return isInCurrent(date, C::weekOfYear, now);
}

bool isInCurrentMonth(const QDateTime &date, const QDateTime &now)
{
    return isInCurrent(date, C::month, now);
}

bool isInCurrentYear(const QDateTime &date, const QDateTime &now)
{
    return isInCurrent(date, C::year, now);
}

bool isInCurrent(const QDateTime &date, Calendar::Component unit, const QDateTime &now)
{
    return Calendar::current().isDate(date, now, unit);
}

double secondsSince(const QDateTime &date, const QDateTime &other)
{
    // The subtraction is done on whole milliseconds, so precision is not lost before the division.
    return double(date.toMSecsSinceEpoch() - other.toMSecsSinceEpoch()) / 1000.0;
}

double minutesSince(const QDateTime &date, const QDateTime &other)
{
    return secondsSince(date, other) / 60.0;
}

double hoursSince(const QDateTime &date, const QDateTime &other)
{
    return secondsSince(date, other) / 3600.0;
}

double daysSince(const QDateTime &date, const QDateTime &other)
{
    // A day is a fixed 86,400 seconds, so midnight to midnight across a 23-hour day gives about
    // 0.96.
    return secondsSince(date, other) / 86400.0;
}

bool isBetween(const QDateTime &date, const QDateTime &start, const QDateTime &end, bool includeBounds)
{
    const auto compare = [](const QDateTime &a, const QDateTime &b) { return a < b ? -1 : (a == b ? 0 : 1); };
    // Inside the span both factors have the same sign, -1 and -1 or, with start and end swapped, 1
    // and 1, so the product is 1. Outside it is -1, and on a bound it is 0.
    const int product = compare(start, date) * compare(date, end);
    return includeBounds ? product >= 0 : product > 0;
}

bool isWithin(const QDateTime &date, quint64 count, Calendar::Component unit, const QDateTime &of)
{
    const auto difference = Calendar::current().difference(unit, date, of);
    // The smallest 64-bit value has no positive counterpart, so llabs could not represent its
    // size.
    if (!difference || *difference == std::numeric_limits<qint64>::min())
        return false;
    // The direction is ignored: a difference of -3 or 3 is within a count of 3.
    return quint64(std::llabs(*difference)) <= count;
}

QDateTime detail::instantAtMilliseconds(double msSinceEpoch)
{
    // The cast would cut fractions towards zero, so the templates floor their drawn values first.
    return QDateTime::fromMSecsSinceEpoch(qint64(msSinceEpoch), QTimeZone::systemTimeZone());
}

QDateTime randomInHalfOpenRange(const QDateTime &lower, const QDateTime &upper)
{
    // The system generator yields 32 bits per call, so next64 joins two calls for each draw. An
    // empty range ends the program in the template.
    return randomInHalfOpenRange(lower, upper, *QRandomGenerator::system());
}

QDateTime randomInClosedRange(const QDateTime &lower, const QDateTime &upper)
{
    return randomInClosedRange(lower, upper, *QRandomGenerator::system());
}

} // namespace Vodoziriru
