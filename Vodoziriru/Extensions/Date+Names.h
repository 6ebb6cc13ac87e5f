#pragma once

#include "Vodoziriru/Extensions/DateFormatter.h"

#include <QDateTime>
#include <QString>

#include <optional>

// Instants as text and back. Each call makes its own formatter with the
// current locale and the process's time zone unless it says otherwise.
namespace Vodoziriru {

enum class DayNameStyle { threeLetters, oneLetter, full };
enum class MonthNameStyle { threeLetters, oneLetter, full };

// The weekday's or month's name as it stands alone in the current locale.
QString dayName(const QDateTime &date, DayNameStyle ofStyle);
QString monthName(const QDateTime &date, MonthNameStyle ofStyle);

// The date written with a date pattern (such as "yyyy-MM-dd HH:mm").
QString string(const QDateTime &date, const QString &withFormat);
QString dateString(const QDateTime &date, DateFormatter::Style ofStyle);
QString dateTimeString(const QDateTime &date, DateFormatter::Style ofStyle);
QString timeString(const QDateTime &date, DateFormatter::Style ofStyle);

// UTC with milliseconds, whatever the locale and time zone: 2024-03-05T14:07:09.123Z.
QString iso8601String(const QDateTime &date);
// Reads "yyyy-MM-dd'T'HH:mm:ss.SSS" followed by a zone offset ("+0200", "Z").
std::optional<QDateTime> dateFromIso8601String(const QString &iso8601String);
// The start of the day that the digits yyyyMMdd of the integer name, in the
// process's time zone: 20240305 is 5 March 2024.
std::optional<QDateTime> dateFromIntegerLiteral(qint64 integerLiteral);

} // namespace Vodoziriru
