/*
 * Turns moments into day keys, turns keys back into dates, and groups sessions by their stored
 * key. Grouping never calls dayKey(), so a session stays on the day it was recorded under even
 * after the time zone changes. An invalid moment gives the key 0000-00-00 instead of an error.
 */
#include "Tavelune/Stats/StatsCalendar.h"

#include "Vodoziriru/Extensions/DateComponents.h"

#include <QLocale>
#include <QTimeZone>

#include <limits>

namespace Tavelune {

namespace {

QString formatKey(qint64 year, qint64 month, qint64 day)
{
    return QString::asprintf("%04lld-%02lld-%02lld", year, month, day);
}

// A decimal integer, optionally with a "+" in front (a key's pieces never hold
// a "-"); nothing on any other character or on overflow.
std::optional<qint64> parseInteger(QStringView piece)
{
    qsizetype i = !piece.isEmpty() && piece[0] == u'+' ? 1 : 0;
    if (i == piece.size())
        return std::nullopt;
    qint64 value = 0;
    for (; i < piece.size(); ++i) {
        const char16_t c = piece[i].unicode();
        if (c < u'0' || c > u'9')
            return std::nullopt;
        // Tested before the multiplication, because signed overflow is undefined: with
        // 922337203685477580 read so far, a 7 still fits and an 8 is refused.
        if (value > (std::numeric_limits<qint64>::max() - (c - u'0')) / 10)
            return std::nullopt;
        value = value * 10 + (c - u'0');
    }
    return value;
}

} // namespace

// With local time two hours ahead of UTC, 23:30 UTC on 9 March 2025 gives 2025-03-10.
QString StatsCalendar::dayKey(const QDateTime &date, const std::optional<Vodoziriru::Calendar> &calendar)
{
    using C = Vodoziriru::Calendar::Component;
    if (calendar) {
        if (!date.isValid())
            return formatKey(0, 0, 0);
        const Vodoziriru::DateComponents parts
            = calendar->dateComponents({ C::year, C::month, C::day }, date);
        return formatKey(parts.year.value_or(0), parts.month.value_or(0), parts.day.value_or(0));
    }
    // The process's local time is the current zone; this path avoids building a
    // calendar for every session recorded or looked up.
    const QDate day = date.toLocalTime().date();
    if (!day.isValid())
        return formatKey(0, 0, 0);
    return formatKey(day.year(), day.month(), day.day());
}

Vodoziriru::Calendar StatsCalendar::dayCalendar()
{
    return Vodoziriru::Calendar(QTimeZone::systemTimeZone(), QLocale());
}

std::optional<QDateTime> StatsCalendar::date(const QString &fromDayKey, const Vodoziriru::Calendar &calendar)
{
    qint64 numbers[3];
    int count = 0;
    for (QStringView piece : QStringView(fromDayKey).split(u'-', Qt::SkipEmptyParts)) {
        const std::optional<qint64> number = parseInteger(piece);
        if (!number)
            continue;
        // Guards the three-element array: a fourth number, as in 2025-03-09-1, makes the whole key
        // invalid, while a piece that is no number, as in 2025-03-x-09, was skipped above.
        if (count == 3)
            return std::nullopt;
        numbers[count++] = *number;
    }
    if (count != 3)
        return std::nullopt;
    Vodoziriru::DateComponents parts;
    parts.year = numbers[0];
    parts.month = numbers[1];
    parts.day = numbers[2];
    return calendar.date(parts);
}

SessionsByDay groupSessionsByDay(const QList<TimerSession> &sessions)
{
    SessionsByDay byDay;
    // The lists hold copies, so a later change to a session in the source list has to be repeated
    // in the returned map.
    for (const auto &s : sessions)
        byDay[s.localDateKey].push_back(s);
    return byDay;
}

} // namespace Tavelune
