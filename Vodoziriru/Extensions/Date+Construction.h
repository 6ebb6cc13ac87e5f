#pragma once

#include "Vodoziriru/Extensions/Calendar.h"

#include <QDateTime>
#include <QTimeZone>

#include <optional>

// Reading, changing and building the calendar parts of an instant. Every
// operation uses the current calendar (Calendar::current()), fetched on each call.
namespace Vodoziriru {

// One part of the current moment in the current calendar.
qint64 currentComponent(Calendar::Component unit);

// Builds an instant from parts resolved by the calendar; absent without a
// calendar or when the parts resolve to nothing. Nothing is validated first:
// out-of-range parts carry into larger units. The defaults give the current
// moment, each part read from the clock on its own.
std::optional<QDateTime> makeDate(std::optional<Calendar> calendar = Calendar::current(),
    std::optional<QTimeZone> timeZone = QTimeZone::systemTimeZone(),
    std::optional<qint64> era = currentComponent(Calendar::Component::era),
    std::optional<qint64> year = currentComponent(Calendar::Component::year),
    std::optional<qint64> month = currentComponent(Calendar::Component::month),
    std::optional<qint64> day = currentComponent(Calendar::Component::day),
    std::optional<qint64> hour = currentComponent(Calendar::Component::hour),
    std::optional<qint64> minute = currentComponent(Calendar::Component::minute),
    std::optional<qint64> second = currentComponent(Calendar::Component::second),
    std::optional<qint64> nanosecond = currentComponent(Calendar::Component::nanosecond));

// The instant that many seconds after 1970-01-01 00:00:00 UTC, to the millisecond;
// an invalid QDateTime for NaN, infinities and counts beyond the millisecond range.
QDateTime dateFromUnixTimestamp(double unixTimestamp);

qint64 era(const QDateTime &date);
qint64 year(const QDateTime &date);
qint64 month(const QDateTime &date);
qint64 day(const QDateTime &date);
qint64 weekday(const QDateTime &date);
qint64 hour(const QDateTime &date);
qint64 minute(const QDateTime &date);
qint64 second(const QDateTime &date);
qint64 nanosecond(const QDateTime &date);
qint64 millisecond(const QDateTime &date);
// 1-4: the month's quarter of the calendar's year.
qint64 quarter(const QDateTime &date);
qint64 weekOfYear(const QDateTime &date);
qint64 weekOfMonth(const QDateTime &date);
Calendar calendar(const QDateTime &date);
double unixTimestamp(const QDateTime &date);

// Setters: a value outside the unit's range within its enclosing unit (or a
// year below 1) leaves the date unchanged; otherwise the difference is added
// in that unit, so larger units stay unless the day must be clamped.
void setYear(QDateTime &date, qint64 value);
void setMonth(QDateTime &date, qint64 value);
void setDay(QDateTime &date, qint64 value);
void setHour(QDateTime &date, qint64 value);
void setMinute(QDateTime &date, qint64 value);
void setSecond(QDateTime &date, qint64 value);
void setNanosecond(QDateTime &date, qint64 value);
// Sets the nanosecond part to value × 1,000,000 within the same second.
void setMillisecond(QDateTime &date, qint64 value);

// The range-checked change shared by the setters: the date moved to the value,
// or absent when the value is outside the range or the calendar yields nothing.
std::optional<QDateTime> changingInRange(const QDateTime &date, Calendar::Component unit, qint64 value);

} // namespace Vodoziriru
