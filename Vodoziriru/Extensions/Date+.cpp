/*
 * Computes day starts, steps, differences and texts for dates by handing the work to the current
 * calendar and to date formatters. The calendar is fetched anew in each call that uses it here, so
 * a change of the current one takes effect at once. Day starts come from rebuilding a date out of
 * its larger units, and the named steps all pass through adding with a single unit. Invalid dates
 * give an invalid date or no value where they are checked.
 */
#include "Vodoziriru/Extensions/Date+.h"

#include "Vodoziriru/Extensions/Date+Arithmetic.h"
#include "Vodoziriru/Extensions/Date+Construction.h"
#include "Vodoziriru/Extensions/Date+Names.h"
#include "Vodoziriru/Extensions/Date+Queries.h"
#include "Vodoziriru/Extensions/DateComponents.h"
#include "Vodoziriru/Extensions/DateFormatter.h"

#include <cstdlib>

namespace Vodoziriru {

using C = Calendar::Component;

namespace {

// Taking the date apart into the given units and rebuilding it drops the time of day, because no
// hour or smaller unit is listed. An invalid date skips this and comes back as an invalid
// QDateTime.
QDateTime startOfDay(const QDateTime &date, std::initializer_list<C> units)
{
    const Calendar calendar = Calendar::current();
    const std::optional<QDateTime> start
        = date.isValid() ? calendar.date(calendar.dateComponents(units, date)) : std::nullopt;
    // An invalid input is allowed through; only a failed rebuild of a valid date trips this. Where
    // assertions are disabled, that failure returns an invalid date.
    Q_ASSERT_X(start || !date.isValid(), "removingTimeStamp", "Failed to strip time from Date object");
    return start.value_or(QDateTime());
}

const DateFormatter &defaultFormatter()
{
    // Built on the first call and shared by later ones, so it must stay unchanged.
    static const DateFormatter formatter = DateFormatter::with(QStringLiteral("y-M-dd"));
    return formatter;
}

} // namespace

QDateTime todayBeginning(const QDateTime &now)
{
    return removingTimeStamp(now);
}

// The start of the next calendar day: a day whose midnight does not exist
// starts later, so today's start plus one day may not be a start at all.
QDateTime tomorrowBeginning(const QDateTime &now)
{
    return Calendar::current().startOfDay(tomorrow(removingTimeStamp(now)));
}

QDateTime removingTimeStamp(const QDateTime &date)
{
    return startOfDay(date, { C::calendar, C::timeZone, C::era, C::year, C::month, C::day });
}

QDateTime dateWithoutTime(const QDateTime &date)
{
    return startOfDay(date, { C::year, C::month, C::day });
}

QDateTime plusSeconds(const QDateTime &date, qint64 seconds)
{
    // This calls the overload that takes a unit, not the one below that takes days, hours, minutes
    // and seconds.
    return adding(date, C::second, seconds);
}

QDateTime plusHours(const QDateTime &date, qint64 hours)
{
    return adding(date, C::hour, hours);
}

QDateTime plusMins(const QDateTime &date, qint64 mins)
{
    return adding(date, C::minute, mins);
}

QDateTime plusDays(const QDateTime &date, int days)
{
    return adding(date, C::day, days);
}

QDateTime addingMonth(const QDateTime &date, int month)
{
    return adding(date, C::month, month);
}

QDateTime adding(const QDateTime &date, int days, int hrs, int mins, int sec)
{
    // Widening before multiplying matters: 25,000 days is 2,160,000,000 seconds, too many for a
    // 32-bit int. Parts may differ in sign, so 1 day and -1 hour make 82,800. Over a night that
    // loses an hour, one day from 12:00 arrives at 13:00, where plusDays keeps 12:00.
    const qint64 seconds = qint64(sec) + qint64(mins) * 60 + qint64(hrs) * 3600 + qint64(days) * 86400;
    return plusSeconds(date, seconds);
}

qint64 distance(const QDateTime &date, const QDateTime &to, Calendar::Component type, bool abs)
{
    // A weekday names a day of the week, not a span, so there is no count of it.
    if (type == C::weekday)
        return 0;
    // When the calendar has no answer the result is 0, which callers cannot tell from two dates
    // less than one unit apart.
    const qint64 result = Calendar::current().difference(type, date, to).value_or(0);
    return abs ? std::llabs(result) : result;
}

std::optional<int> weekDay(const QDateTime &date)
{
    if (!date.isValid())
        return std::nullopt;
    return int(weekday(date));
}

std::optional<int> monthDay(const QDateTime &date)
{
    if (!date.isValid())
        return std::nullopt;
    return int(day(date));
}

double minus(const QDateTime &left, const QDateTime &right)
{
    return secondsSince(left, right);
}

QString asString(const QDateTime &date, const std::optional<QString> &format)
{
    // Only an absent format selects the shared formatter; an empty string still counts as a
    // format.
    return format ? string(date, *format) : defaultFormatter().string(date);
}

std::optional<QDateTime> dateFromString(const QString &strDate, const QString &format, const QLocale &locale,
    const std::optional<QTimeZone> &timeZoneFix)
{
    // A formatter of its own is needed, as the locale and perhaps the time zone are set on it for
    // this call.
    DateFormatter formatter = DateFormatter::with(format);
    formatter.setLocale(locale);
    if (timeZoneFix)
        formatter.setTimeZone(*timeZoneFix);
    return formatter.date(strDate);
}

} // namespace Vodoziriru
