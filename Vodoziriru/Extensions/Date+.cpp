#include "Vodoziriru/Extensions/Date+.h"

#include "Vodoziriru/Extensions/DateFormatter.h"

#include <cstdlib>

namespace Vodoziriru {

namespace {

// Whole calendar steps from a to b: the plain difference of the fields,
// less one when taking that many steps overshoots b.
template <class Step>
qint64 wholeSteps(const QDateTime &a, const QDateTime &b, qint64 estimate, Step step)
{
    if (estimate > 0 && step(a, estimate) > b)
        --estimate;
    else if (estimate < 0 && step(a, estimate) < b)
        ++estimate;
    return estimate;
}

qint64 monthsBetween(const QDateTime &a, const QDateTime &b)
{
    const qint64 estimate
        = qint64(b.date().year() - a.date().year()) * 12 + (b.date().month() - a.date().month());
    return wholeSteps(a, b, estimate, [](const QDateTime &from, qint64 n) { return from.addMonths(int(n)); });
}

qint64 daysBetween(const QDateTime &a, const QDateTime &b)
{
    return wholeSteps(
        a, b, a.date().daysTo(b.date()), [](const QDateTime &from, qint64 n) { return from.addDays(n); });
}

const DateFormatter &defaultFormatter()
{
    static const DateFormatter formatter(QStringLiteral("y-M-dd"));
    return formatter;
}

} // namespace

QDateTime todayBeginning(const QDateTime &now)
{
    return removingTimeStamp(now);
}

QDateTime tomorrow(const QDateTime &now)
{
    return plusDays(removingTimeStamp(now), 1);
}

QDateTime removingTimeStamp(const QDateTime &date)
{
    const QDateTime start = date.toLocalTime().date().startOfDay();
    Q_ASSERT_X(
        start.isValid() || !date.isValid(), "removingTimeStamp", "Failed to strip time from Date object");
    return start;
}

QDateTime dateWithoutTime(const QDateTime &date)
{
    const QDate day = date.toLocalTime().date();
    return QDate(day.year(), day.month(), day.day()).startOfDay();
}

QDateTime plusSeconds(const QDateTime &date, qint64 seconds)
{
    return date.toLocalTime().addSecs(seconds);
}

QDateTime plusHours(const QDateTime &date, qint64 hours)
{
    return plusSeconds(date, hours * 3600);
}

QDateTime plusMins(const QDateTime &date, qint64 mins)
{
    return plusSeconds(date, mins * 60);
}

QDateTime plusDays(const QDateTime &date, int days)
{
    return date.toLocalTime().addDays(days);
}

QDateTime addingMonth(const QDateTime &date, int month)
{
    return date.toLocalTime().addMonths(month);
}

QDateTime adding(const QDateTime &date, int days, int hrs, int mins, int sec)
{
    const qint64 seconds = qint64(sec) + qint64(mins) * 60 + qint64(hrs) * 3600 + qint64(days) * 86400;
    return plusSeconds(date, seconds);
}

qint64 distance(const QDateTime &date, const QDateTime &to, CalendarComponent type, bool abs)
{
    const QDateTime a = date.toLocalTime();
    const QDateTime b = to.toLocalTime();
    const qint64 msecs = a.msecsTo(b);
    qint64 result = 0;
    switch (type) {
    case CalendarComponent::era:
        result = (b.date().year() > 0 ? 1 : 0) - (a.date().year() > 0 ? 1 : 0);
        break;
    case CalendarComponent::year:
    case CalendarComponent::yearForWeekOfYear:
        result = monthsBetween(a, b) / 12;
        break;
    case CalendarComponent::month:
        result = monthsBetween(a, b);
        break;
    case CalendarComponent::weekOfMonth:
    case CalendarComponent::weekOfYear:
        result = daysBetween(a, b) / 7;
        break;
    case CalendarComponent::day:
        result = daysBetween(a, b);
        break;
    case CalendarComponent::hour:
        result = msecs / 3'600'000;
        break;
    case CalendarComponent::minute:
        result = msecs / 60'000;
        break;
    case CalendarComponent::second:
        result = msecs / 1000;
        break;
    case CalendarComponent::nanosecond:
        result = msecs * 1'000'000;
        break;
    case CalendarComponent::weekday:
        result = 0;
        break;
    }
    return abs ? std::llabs(result) : result;
}

std::optional<int> weekDay(const QDateTime &date)
{
    if (!date.isValid())
        return std::nullopt;
    return date.toLocalTime().date().dayOfWeek() % 7 + 1;
}

std::optional<int> monthDay(const QDateTime &date)
{
    if (!date.isValid())
        return std::nullopt;
    return date.toLocalTime().date().day();
}

double minus(const QDateTime &left, const QDateTime &right)
{
    return double(right.msecsTo(left)) / 1000.0;
}

QString asString(const QDateTime &date, const std::optional<QString> &format)
{
    if (!format)
        return defaultFormatter().string(date);
    return DateFormatter(*format).string(date);
}

std::optional<QDateTime> dateFromString(const QString &strDate, const QString &format, const QLocale &locale,
    const std::optional<QTimeZone> &timeZoneFix)
{
    return DateFormatter(format, locale, timeZoneFix).date(strDate);
}

} // namespace Vodoziriru
