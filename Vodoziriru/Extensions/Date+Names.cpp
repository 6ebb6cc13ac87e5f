/*
 * Turns instants into text and back by setting up a DateFormatter for each call. Names and free
 * formats go through a pattern, the date and time strings through styles, and the ISO 8601
 * functions through a formatter fixed to the C locale. No formatter is kept between calls.
 */
#include "Vodoziriru/Extensions/Date+Names.h"

namespace Vodoziriru {

namespace {

QString withPattern(const QDateTime &date, const QString &pattern)
{
    return DateFormatter::with(pattern).string(date);
}

QString withStyles(const QDateTime &date, DateFormatter::Style dateStyle, DateFormatter::Style timeStyle)
{
    DateFormatter formatter;
    formatter.setDateStyle(dateStyle);
    formatter.setTimeStyle(timeStyle);
    return formatter.string(date);
}

// The letter count picks the form: 3 abbreviated, 5 a single letter, 4 the full name. The numbers
// rely on DayNameStyle and MonthNameStyle both keeping the order threeLetters, oneLetter, full.
QString nameLetters(QLatin1Char letter, int style)
{
    return QString(style == 0 ? 3 : (style == 1 ? 5 : 4), letter);
}

DateFormatter machineFormatter(const QString &pattern)
{
    DateFormatter formatter = DateFormatter::with(pattern);
    // The C locale keeps the user's language and digits out of text meant for exchange.
    formatter.setLocale(QLocale::c());
    return formatter;
}

} // namespace

QString dayName(const QDateTime &date, DayNameStyle ofStyle)
{
    return withPattern(date, nameLetters(QLatin1Char('c'), int(ofStyle)));
}

QString monthName(const QDateTime &date, MonthNameStyle ofStyle)
{
    return withPattern(date, nameLetters(QLatin1Char('L'), int(ofStyle)));
}

QString string(const QDateTime &date, const QString &withFormat)
{
    return withPattern(date, withFormat);
}

QString dateString(const QDateTime &date, DateFormatter::Style ofStyle)
{
    return withStyles(date, ofStyle, DateFormatter::Style::noStyle);
}

QString dateTimeString(const QDateTime &date, DateFormatter::Style ofStyle)
{
    return withStyles(date, ofStyle, ofStyle);
}

QString timeString(const QDateTime &date, DateFormatter::Style ofStyle)
{
    return withStyles(date, DateFormatter::Style::noStyle, ofStyle);
}

QString iso8601String(const QDateTime &date)
{
    DateFormatter formatter = machineFormatter(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss.SSS"));
    formatter.setTimeZone(QTimeZone::utc());
    // The Z is appended as plain text and is true only because the formatter was set to UTC first.
    return formatter.string(date) + QLatin1Char('Z');
}

std::optional<QDateTime> dateFromIso8601String(const QString &iso8601String)
{
    // Here the unquoted Z is a pattern field that reads the offset. The result is expressed in the
    // system time zone, the formatter's default.
    return machineFormatter(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss.SSSZ")).date(iso8601String);
}

std::optional<QDateTime> dateFromIntegerLiteral(qint64 integerLiteral)
{
    return DateFormatter::with(QStringLiteral("yyyyMMdd")).date(QString::number(integerLiteral));
}

} // namespace Vodoziriru
