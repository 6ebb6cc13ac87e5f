#pragma once

#include "Vodoziriru/Extensions/Calendar.h"

#include <QDateTime>

#include <optional>

// Calendar arithmetic on instants in the current calendar (Calendar::current()).
namespace Vodoziriru {

// The date moved by `value` units, larger units carrying; the date itself in
// the (out-of-range only) case that the calendar yields nothing.
QDateTime adding(const QDateTime &date, Calendar::Component unit, qint64 value);
// The same in place; the date stays when the calendar yields nothing.
void add(QDateTime &date, Calendar::Component unit, qint64 value);

// A copy with one unit set: a year below 1 and values outside a unit's range
// within its enclosing unit give nothing; units without a fixed enclosing unit
// (era, weekday, week numbers) are set by the calendar.
std::optional<QDateTime> changing(const QDateTime &date, Calendar::Component unit, qint64 value);

// The first moment of the period of that unit (second to year, or the week)
// holding the date; absent for other units.
std::optional<QDateTime> beginning(const QDateTime &date, Calendar::Component of);
// The last whole second of that period: the next period's start minus one second.
std::optional<QDateTime> end(const QDateTime &date, Calendar::Component of);

// Rounded to a multiple of the minutes, from the minute alone: seconds and
// fractions never round up.
QDateTime nearestFiveMinutes(const QDateTime &date);
QDateTime nearestTenMinutes(const QDateTime &date);
QDateTime nearestQuarterHour(const QDateTime &date);
QDateTime nearestHalfHour(const QDateTime &date);
// The start of the hour, or of the next one from minute 30 on.
QDateTime nearestHour(const QDateTime &date);

// The same wall-clock time one calendar day earlier or later.
QDateTime yesterday(const QDateTime &date);
QDateTime tomorrow(const QDateTime &date);

} // namespace Vodoziriru
