#pragma once

#include "Vodoziriru/Extensions/Calendar.h"

#include <QDateTime>
#include <QLocale>
#include <QString>
#include <QTimeZone>

#include <optional>

// Day starts, unit steps, differences and fixed-format texts, read through the
// current calendar (Calendar::current()) at the moment of each call. Results
// are in that calendar's time zone.

namespace Vodoziriru {

// Date.todayBeginning: the start of the day of `now`.
QDateTime todayBeginning(const QDateTime &now = QDateTime::currentDateTime());
// Date.tomorrow: the start of the day after the day of `now`, a calendar day
// later (the next midnight also across a daylight-saving change).
QDateTime tomorrowBeginning(const QDateTime &now = QDateTime::currentDateTime());

// The start of the date's day: from its era, year, month and day, or from the
// year, month and day alone.
QDateTime removingTimeStamp(const QDateTime &date);
QDateTime dateWithoutTime(const QDateTime &date);

// Date.plus(seconds:) and its siblings: seconds, minutes and hours are
// elapsed time; days and months are calendar steps that keep the time of day.
QDateTime plusSeconds(const QDateTime &date, qint64 seconds);
QDateTime plusHours(const QDateTime &date, qint64 hours);
QDateTime plusMins(const QDateTime &date, qint64 mins);
QDateTime plusDays(const QDateTime &date, int days);
QDateTime addingMonth(const QDateTime &date, int month);

// Moves by a plain count of seconds; a day is always 86,400 seconds here.
QDateTime adding(const QDateTime &date, int days, int hrs, int mins, int sec);

// Whole units from `date` to `to`, positive when `to` is later; 0 for a unit
// that has no difference (weekday, zone, calendar). With `abs` the magnitude.
qint64 distance(const QDateTime &date, const QDateTime &to, Calendar::Component type, bool abs = false);

// 1 is Sunday, 7 Saturday.
std::optional<int> weekDay(const QDateTime &date);
std::optional<int> monthDay(const QDateTime &date);

// The design's `left - right` on dates: seconds, fractional.
double minus(const QDateTime &left, const QDateTime &right);

// With a format, a new formatter with it; without, the shared "y-M-dd" one.
QString asString(const QDateTime &date, const std::optional<QString> &format = std::nullopt);

// Date.fromString(strDate:_:locale:timeZoneFix:): the date the text holds in
// that format, read in `timeZoneFix` or else the process's time zone.
std::optional<QDateTime> dateFromString(const QString &strDate, const QString &format, const QLocale &locale,
    const std::optional<QTimeZone> &timeZoneFix = std::nullopt);

} // namespace Vodoziriru
