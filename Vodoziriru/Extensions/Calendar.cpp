/*
 * Reads, builds and moves instants through the wall clock of one time zone. Reading goes through
 * wallOf, which splits an instant into date, time of day and UTC offset. Moves by days or months
 * change that date and return to an instant through resolve, which settles skipped and repeated
 * hours, while addElapsed moves along the absolute timeline instead. Week numbers derive from
 * weekOneStart and the two week settings, and year arithmetic uses astronomical numbers so that it
 * can cross from 1 BC to year 1. Values beyond the limits below give nullopt.
 */
#include "Vodoziriru/Extensions/Calendar.h"

#include "Vodoziriru/Extensions/DateComponents.h"

#include <algorithm>
#include <array>

namespace Vodoziriru {

namespace {

using C = Calendar::Component;

// The factors are 64-bit so that a product with an int operand is computed in 64 bits too.
constexpr qint64 msPerSecond = 1000;
constexpr qint64 msPerMinute = 60 * msPerSecond;
constexpr qint64 msPerHour = 60 * msPerMinute;
constexpr qint64 msPerDay = 24 * msPerHour;
constexpr qint64 nsPerMs = 1'000'000;
constexpr qint64 nsPerSecond = 1'000'000'000;
// Subtracted from a Julian day, this gives days since 1970-01-01, the zero of QDateTime's epoch
// milliseconds.
constexpr qint64 unixEpochJulianDay = 2440588;
// Far inside what QDate and QDateTime represent, so no arithmetic below overflows.
constexpr qint64 maxAbsYear = 10'000'000;
// Counts every year as a leap year, so the day limit is never tighter than the year limit.
constexpr qint64 maxAbsDays = maxAbsYear * 366;

// Territories whose first week of the year needs four days in it; one day elsewhere.
constexpr std::array<const char *, 45> fourDayWeekTerritories = {
    "AD",
    "AN",
    "AT",
    "AX",
    "BE",
    "BG",
    "CH",
    "CZ",
    "DE",
    "DK",
    "EE",
    "ES",
    "FI",
    "FJ",
    "FO",
    "FR",
    "GB",
    "GF",
    "GG",
    "GI",
    "GP",
    "GR",
    "HU",
    "IE",
    "IM",
    "IS",
    "IT",
    "JE",
    "LI",
    "LT",
    "LU",
    "MC",
    "MQ",
    "NL",
    "NO",
    "PL",
    "PT",
    "RE",
    "RU",
    "SE",
    "SJ",
    "SK",
    "SM",
    "VA",
    "YT",
};

// Rounds toward negative infinity where C++ division rounds toward zero: -1 / 7 is 0, but
// floorDiv(-1, 7) is -1. Months and days before a reference point need this to land in the
// preceding period.
qint64 floorDiv(qint64 a, qint64 b)
{
    const qint64 q = a / b;
    return (a % b != 0 && ((a < 0) != (b < 0))) ? q - 1 : q;
}

// For a positive divisor the result lies in [0, b): floorMod(-1, 7) is -1 - (-1 * 7) = 6.
qint64 floorMod(qint64 a, qint64 b)
{
    return a - floorDiv(a, b) * b;
}

// QDate has no year 0: year -1 is 1 BC. Astronomical numbering has 0 for 1 BC.
qint64 astronomicalYear(int qdateYear)
{
    return qdateYear < 0 ? qdateYear + 1 : qdateYear;
}

// The inverse of astronomicalYear: 0 becomes -1 and -43 becomes -44, so a QDate is never asked for
// year 0.
int qdateYear(qint64 astronomical)
{
    return int(astronomical <= 0 ? astronomical - 1 : astronomical);
}

// Sunday = 1 ... Saturday = 7.
int weekdayOf(QDate d)
{
    return d.dayOfWeek() % 7 + 1;
}

// Days since the start of the date's week, 0 to 6. With Monday first (2), a Sunday (1) gives
// floorMod(-1, 7) = 6, the last day.
int offsetInWeek(QDate d, int firstWeekday)
{
    return int(floorMod(weekdayOf(d) - firstWeekday, 7));
}

// The first day of week 1 of a year or month. The week holding the period's first day counts as
// week 1 only if enough of its days lie in the period. With Monday first and four days needed, a
// period starting on Friday has offset 4 and 3 days left, so week 1 starts the next Monday; one
// starting on Thursday has 4 left, and week 1 starts three days before the period.
QDate weekOneStart(QDate firstOfPeriod, int firstWeekday, int minimumDays)
{
    const int offset = offsetInWeek(firstOfPeriod, firstWeekday);
    const QDate start = firstOfPeriod.addDays(-offset);
    return 7 - offset < minimumDays ? start.addDays(7) : start;
}

QDate weekOneStartOfYear(qint64 astronomical, int firstWeekday, int minimumDays)
{
    return weekOneStart(QDate(qdateYear(astronomical), 1, 1), firstWeekday, minimumDays);
}

// The year that owns the date's week, in astronomical numbering. It can differ from the date's own
// year by one at either end.
qint64 yearForWeekOfYear(QDate d, int firstWeekday, int minimumDays)
{
    const qint64 year = astronomicalYear(d.year());
    // The last days of December can already belong to week 1 of the next year.
    if (d >= weekOneStartOfYear(year + 1, firstWeekday, minimumDays))
        return year + 1;
    // The first days of January can still belong to the last week of the previous year.
    if (d < weekOneStartOfYear(year, firstWeekday, minimumDays))
        return year - 1;
    return year;
}

// Counts from week 1 of the owning year, not of the date's own year, so the distance is never
// negative and plain division is enough.
qint64 weekOfYear(QDate d, int firstWeekday, int minimumDays)
{
    const QDate start
        = weekOneStartOfYear(yearForWeekOfYear(d, firstWeekday, minimumDays), firstWeekday, minimumDays);
    return start.daysTo(d) / 7 + 1;
}

// Days before the month's week 1 get 0. They lie 1 to 3 days before the start when four days are
// needed, and floorDiv turns that into -1 before the 1 is added.
qint64 weekOfMonth(QDate d, int firstWeekday, int minimumDays)
{
    const QDate start = weekOneStart(QDate(d.year(), d.month(), 1), firstWeekday, minimumDays);
    return floorDiv(start.daysTo(d), 7) + 1;
}

// An instant as the wall clock of a time zone shows it.
struct Wall
{
    QDate date;
    qint64 msOfDay = 0;
    // Seconds east of UTC in force at the instant. Moves hand it to resolve so that a time in a
    // repeated hour stays in the same occurrence.
    int offset = 0;
};

// Takes all three parts from one conversion, so the date, time and offset describe the same
// moment.
Wall wallOf(const QDateTime &instant, const QTimeZone &zone)
{
    const QDateTime local = instant.toTimeZone(zone);
    return { local.date(), local.time().msecsSinceStartOfDay(), local.offsetFromUtc() };
}

int offsetAt(const QTimeZone &zone, qint64 msSinceEpoch)
{
    return zone.offsetFromUtc(QDateTime::fromMSecsSinceEpoch(msSinceEpoch, QTimeZone::utc()));
}

// The instant at which the zone's wall clock shows the date and time. In a
// repeated hour the occurrence with the preferred offset wins, else the earlier;
// a time skipped by a forward change lands that far past the change.
std::optional<QDateTime> resolve(
    QDate date, qint64 msOfDay, const QTimeZone &zone, std::optional<int> preferredOffset = std::nullopt)
{
    // This limit also keeps the multiplication by msPerDay within 64 bits.
    if (!date.isValid() || std::abs(date.toJulianDay() - unixEpochJulianDay) > maxAbsDays)
        return std::nullopt;
    // The wall time read as if it were UTC. Subtracting the right offset turns it into the real
    // instant.
    const qint64 naive = (date.toJulianDay() - unixEpochJulianDay) * msPerDay + msOfDay;
    // Half a day to either side gives the offsets in force before and after a nearby change; away
    // from a change both are equal.
    const int before = offsetAt(zone, naive - 12 * msPerHour);
    const int after = offsetAt(zone, naive + 12 * msPerHour);
    std::optional<qint64> chosen;
    for (const int offset : { before, after }) {
        const qint64 candidate = naive - offset * msPerSecond;
        // An offset counts only if the zone really uses it at the instant it leads to. In a
        // repeated hour both pass, in a skipped hour neither does.
        if (offsetAt(zone, candidate) != offset)
            continue;
        // An empty preferred offset equals no int, so without a preference the earlier candidate
        // is kept.
        if (offset == preferredOffset) {
            chosen = candidate;
            break;
        }
        if (!chosen || candidate < *chosen)
            chosen = candidate;
    }
    // For a skipped time the offset before the change applies. If clocks jump from 02:00 to 03:00,
    // going from +1 h to +2 h, then 02:30 becomes 01:30 UTC, which the zone shows as 03:30.
    return QDateTime::fromMSecsSinceEpoch(chosen.value_or(naive - before * msPerSecond), zone);
}

// Moves by a fixed number of milliseconds, so the wall clock may shift by a different amount
// across an offset change.
std::optional<QDateTime> addElapsed(const QDateTime &date, qint64 value, qint64 unitMs, const QTimeZone &zone)
{
    qint64 delta = 0;
    // The product is checked before use, and the limit is compared in days so that the later
    // addition has ample room.
    if (__builtin_mul_overflow(value, unitMs, &delta) || std::abs(delta / msPerDay) > maxAbsDays)
        return std::nullopt;
    return QDateTime::fromMSecsSinceEpoch(date.toMSecsSinceEpoch() + delta, zone);
}

// Keeps the time of day even when the day crossed is 23 or 25 hours long.
std::optional<QDateTime> addDays(const Wall &wall, qint64 days, const QTimeZone &zone)
{
    if (std::abs(days) > maxAbsDays)
        return std::nullopt;
    return resolve(wall.date.addDays(days), wall.msOfDay, zone, wall.offset);
}

// Works on a running month index, so that any carry into years is one division. From 31 January
// plus 1 the index points to February, and the day is clamped to 28 or 29.
std::optional<QDateTime> addMonths(const Wall &wall, qint64 months, const QTimeZone &zone)
{
    if (std::abs(months) > maxAbsYear * 12)
        return std::nullopt;
    const qint64 index = astronomicalYear(wall.date.year()) * 12 + (wall.date.month() - 1) + months;
    const qint64 year = floorDiv(index, 12);
    if (std::abs(year) > maxAbsYear)
        return std::nullopt;
    const int month = int(floorMod(index, 12)) + 1;
    const QDate first(qdateYear(year), month, 1);
    const QDate target(first.year(), month, std::min(wall.date.day(), first.daysInMonth()));
    return resolve(target, wall.msOfDay, zone, wall.offset);
}

// Adds value times factor over the terms. Overflow in a product or in a partial sum gives nullopt,
// even if a later term would have brought the total back into range.
std::optional<qint64> checkedSum(std::initializer_list<std::pair<qint64, qint64>> terms)
{
    qint64 total = 0;
    for (const auto &[value, factor] : terms) {
        qint64 product = 0;
        if (__builtin_mul_overflow(value, factor, &product) || __builtin_add_overflow(total, product, &total))
            return std::nullopt;
    }
    return total;
}

} // namespace

// An invalid zone is replaced by UTC, so later conversions have a usable zone. The first weekday
// is read from m_locale, not from the moved-from parameter, which relies on m_locale being
// declared first. Qt's Monday = 1 to Sunday = 7 becomes 2 to 7 and then 1.
Calendar::Calendar(QTimeZone timeZone, QLocale locale)
    : m_timeZone(timeZone.isValid() ? std::move(timeZone) : QTimeZone::utc())
    , m_locale(std::move(locale))
    , m_firstWeekday(m_locale.firstDayOfWeek() % 7 + 1)
{
    const QString territory = QLocale::territoryToCode(m_locale.territory());
    const bool fourDays = std::any_of(fourDayWeekTerritories.begin(), fourDayWeekTerritories.end(),
        [&](const char *code) { return territory == QLatin1String(code); });
    m_minimumDaysInFirstWeek = fourDays ? 4 : 1;
}

Calendar Calendar::current()
{
    return Calendar(QTimeZone::systemTimeZone(), QLocale());
}

qint64 Calendar::component(Component unit, const QDateTime &date) const
{
    const Wall wall = wallOf(date, m_timeZone);
    const QDate d = wall.date;
    switch (unit) {
    case C::era:
        return d.year() > 0 ? 1 : 0;
    case C::year:
        // QDate numbers 1 BC as -1, so the absolute value is the year within its era, and only the
        // era tells 1 BC from year 1.
        return std::abs(d.year());
    case C::month:
        return d.month();
    case C::day:
        return d.day();
    case C::hour:
        return wall.msOfDay / msPerHour;
    case C::minute:
        return wall.msOfDay / msPerMinute % 60;
    case C::second:
        return wall.msOfDay / msPerSecond % 60;
    case C::nanosecond:
        return wall.msOfDay % msPerSecond * nsPerMs;
    case C::weekday:
        return weekdayOf(d);
    // Which occurrence of its weekday the day is within the month: the 15th gives 14 / 7 + 1 = 3.
    // Week settings play no part.
    case C::weekdayOrdinal:
        return (d.day() - 1) / 7 + 1;
    case C::quarter:
        return (d.month() - 1) / 3 + 1;
    case C::weekOfMonth:
        return Vodoziriru::weekOfMonth(d, m_firstWeekday, m_minimumDaysInFirstWeek);
    case C::weekOfYear:
        return Vodoziriru::weekOfYear(d, m_firstWeekday, m_minimumDaysInFirstWeek);
    // Unlike the year unit this is an astronomical number, so it can be 0 or negative.
    case C::yearForWeekOfYear:
        return Vodoziriru::yearForWeekOfYear(d, m_firstWeekday, m_minimumDaysInFirstWeek);
    case C::calendar:
    case C::timeZone:
        break;
    }
    return 0;
}

// The calendar and time zone are stored in their own fields because they have no number. Parts
// read without the time zone are later resolved in the zone of the calendar that receives them.
DateComponents Calendar::dateComponents(std::initializer_list<Component> units, const QDateTime &date) const
{
    DateComponents parts;
    for (const Component unit : units) {
        if (unit == C::calendar)
            parts.calendar = *this;
        else if (unit == C::timeZone)
            parts.timeZone = m_timeZone;
        else
            parts.setValue(component(unit, date), unit);
    }
    return parts;
}

// The end is exclusive, so April gives {1, 31} for its days. Hours of a day are 0 to 23 even on a
// day when the clock changes.
std::optional<std::pair<qint64, qint64>> Calendar::range(
    Component smaller, Component larger, const QDateTime &date) const
{
    const QDate d = wallOf(date, m_timeZone).date;
    if (smaller == C::month && larger == C::year)
        return std::pair<qint64, qint64> { 1, 13 };
    if (smaller == C::day && larger == C::month)
        return std::pair<qint64, qint64> { 1, d.daysInMonth() + 1 };
    if (smaller == C::day && larger == C::year)
        return std::pair<qint64, qint64> { 1, d.daysInYear() + 1 };
    if (smaller == C::hour && larger == C::day)
        return std::pair<qint64, qint64> { 0, 24 };
    if ((smaller == C::minute && larger == C::hour) || (smaller == C::second && larger == C::minute))
        return std::pair<qint64, qint64> { 0, 60 };
    if (smaller == C::nanosecond && larger == C::second)
        return std::pair<qint64, qint64> { 0, nsPerSecond };
    if (smaller == C::weekday && (larger == C::weekOfYear || larger == C::weekOfMonth))
        return std::pair<qint64, qint64> { 1, 8 };
    return std::nullopt;
}

std::optional<QDateTime> Calendar::date(const DateComponents &parts) const
{
    return resolveParts(parts, std::nullopt);
}

// The offset is read in the zone the parts will be resolved in, since resolve compares it with
// offsets of that zone.
std::optional<QDateTime> Calendar::date(const DateComponents &parts, const QDateTime &near) const
{
    return resolveParts(parts, wallOf(near, parts.timeZone.value_or(m_timeZone)).offset);
}

std::optional<QDateTime> Calendar::resolveParts(
    const DateComponents &parts, std::optional<int> preferredOffset) const
{
    const QTimeZone zone = parts.timeZone.value_or(m_timeZone);
    const qint64 era = parts.era.value_or(1);
    const qint64 yearOfEra = parts.year.value_or(1);
    if (std::abs(yearOfEra) > maxAbsYear)
        return std::nullopt;
    // Year 1 of era 0 becomes 0 and year 44 becomes -43. An era other than 0 is treated as era 1.
    const qint64 year = era == 0 ? 1 - yearOfEra : yearOfEra;

    QDate day;
    // A week number takes precedence: when it is set, the month and day are not read.
    if (parts.weekOfYear) {
        const qint64 weekYear = parts.yearForWeekOfYear.value_or(year);
        const qint64 week = *parts.weekOfYear;
        const qint64 weekday = parts.weekday.value_or(m_firstWeekday);
        if (std::abs(weekYear) > maxAbsYear || std::abs(week) > maxAbsDays / 7
            || std::abs(weekday) > maxAbsDays)
            return std::nullopt;
        // Week and weekday are offsets from the start of week 1. With Monday first, week 2 and
        // Sunday (1) give 7 + 6 = 13 days after that start.
        day = weekOneStartOfYear(weekYear, m_firstWeekday, m_minimumDaysInFirstWeek)
                  .addDays((week - 1) * 7 + floorMod(weekday - m_firstWeekday, 7));
    } else {
        const qint64 month = parts.month.value_or(1);
        const qint64 dayOfMonth = parts.day.value_or(1);
        if (std::abs(month) > maxAbsYear * 12 || std::abs(dayOfMonth) > maxAbsDays)
            return std::nullopt;
        // Month 14 of 2023 gives index 2023 * 12 + 13, which is February 2024; month 0 gives
        // December of the year before. Day 0 likewise becomes the last day of the preceding month.
        const qint64 index = year * 12 + month - 1;
        const qint64 carriedYear = floorDiv(index, 12);
        if (std::abs(carriedYear) > maxAbsYear)
            return std::nullopt;
        day = QDate(qdateYear(carriedYear), int(floorMod(index, 12)) + 1, 1).addDays(dayOfMonth - 1);
    }

    // The time parts are joined before the split into days, so they can offset each other.
    // Nanoseconds in 64 bits cover about 2.5 million hours; more gives nullopt.
    const auto nanoseconds = checkedSum(
        { { parts.hour.value_or(0), 3600 * nsPerSecond }, { parts.minute.value_or(0), 60 * nsPerSecond },
            { parts.second.value_or(0), nsPerSecond }, { parts.nanosecond.value_or(0), 1 } });
    if (!nanoseconds)
        return std::nullopt;
    const qint64 nsPerDay = msPerDay * nsPerMs;
    // Whole days move the date and the rest is a time of day that is never negative: -1 second is
    // one day back at 23:59:59. Fractions of a millisecond are dropped.
    return resolve(day.addDays(floorDiv(*nanoseconds, nsPerDay)), floorMod(*nanoseconds, nsPerDay) / nsPerMs,
        zone, preferredOffset);
}

std::optional<QDateTime> Calendar::dateByAdding(Component unit, qint64 value, const QDateTime &date) const
{
    const Wall wall = wallOf(date, m_timeZone);
    switch (unit) {
    case C::year:
    case C::yearForWeekOfYear:
        // The limit is tested before multiplying, so the product cannot overflow. Going through
        // months also clamps 29 February to the 28th in a common year.
        return std::abs(value) > maxAbsYear ? std::nullopt : addMonths(wall, value * 12, m_timeZone);
    case C::quarter:
        return std::abs(value) > maxAbsYear * 4 ? std::nullopt : addMonths(wall, value * 3, m_timeZone);
    case C::month:
        return addMonths(wall, value, m_timeZone);
    case C::weekOfYear:
    case C::weekOfMonth:
        return std::abs(value) > maxAbsDays / 7 ? std::nullopt : addDays(wall, value * 7, m_timeZone);
    case C::day:
    case C::weekday:
        return addDays(wall, value, m_timeZone);
    case C::hour:
        return addElapsed(date, value, msPerHour, m_timeZone);
    case C::minute:
        return addElapsed(date, value, msPerMinute, m_timeZone);
    case C::second:
        return addElapsed(date, value, msPerSecond, m_timeZone);
    case C::nanosecond:
        // Fewer than 1,000,000 nanoseconds round to 0 and leave the instant unchanged.
        return addElapsed(date, value / nsPerMs, 1, m_timeZone);
    case C::era:
    case C::weekdayOrdinal:
    case C::calendar:
    case C::timeZone:
        break;
    }
    return std::nullopt;
}

std::optional<QDateTime> Calendar::dateBySetting(Component unit, qint64 value, const QDateTime &date) const
{
    const qint64 current = component(unit, date);
    // Comes before the range checks, so setting a unit to the value it already has returns the
    // date untouched, even for a unit the switch does not set.
    if (current == value)
        return date;
    const Wall wall = wallOf(date, m_timeZone);
    const auto inRange = [&](qint64 first, qint64 end) { return value >= first && value < end; };
    switch (unit) {
    case C::nanosecond:
        if (!inRange(0, nsPerSecond))
            return std::nullopt;
        // Both values are cut to milliseconds before subtracting, to match the precision of the
        // instant.
        return addElapsed(date, value / nsPerMs - current / nsPerMs, 1, m_timeZone);
    case C::second:
        return inRange(0, 60) ? addElapsed(date, value - current, msPerSecond, m_timeZone) : std::nullopt;
    case C::minute:
        return inRange(0, 60) ? addElapsed(date, value - current, msPerMinute, m_timeZone) : std::nullopt;
    case C::hour:
        if (!inRange(0, 24))
            return std::nullopt;
        // Changes the wall clock rather than elapsed time, so an offset change earlier in the day
        // does not shift the result. From 14:20 to hour 9 subtracts five hours and keeps the
        // minutes.
        return resolve(wall.date, wall.msOfDay + (value - current) * msPerHour, m_timeZone, wall.offset);
    case C::day:
        if (!inRange(1, wall.date.daysInMonth() + 1))
            return std::nullopt;
        return addDays(wall, value - current, m_timeZone);
    case C::month:
        return inRange(1, 13) ? addMonths(wall, value - current, m_timeZone) : std::nullopt;
    case C::year:
        if (!inRange(1, maxAbsYear))
            return std::nullopt;
        // Years of era 0 count backwards, so the sign flips: from 5 BC to 3 BC is 5 - 3 = 2 years
        // forward.
        return addMonths(wall, (wall.date.year() > 0 ? value - current : current - value) * 12, m_timeZone);
    case C::era:
        if (!inRange(0, 2))
            return std::nullopt;
        // Reached only when the era changes, and keeps the year number: year 5 moves by 1 - 10 =
        // -9 years to -4, which is 5 BC.
        return addMonths(wall, (1 - 2 * astronomicalYear(wall.date.year())) * 12, m_timeZone);
    case C::weekday:
        if (!inRange(1, 8))
            return std::nullopt;
        // Subtracts positions within the week, not weekday numbers. With Monday first, Wednesday
        // (position 2) to Sunday (position 6) moves 4 days forward instead of back into the
        // previous week.
        return addDays(
            wall, floorMod(value - m_firstWeekday, 7) - offsetInWeek(wall.date, m_firstWeekday), m_timeZone);
    case C::weekOfYear: {
        // The number of weeks is the distance between two successive week 1 starts, so a last week
        // that exists only in longer years is accepted just there.
        const qint64 weekYear
            = Vodoziriru::yearForWeekOfYear(wall.date, m_firstWeekday, m_minimumDaysInFirstWeek);
        const qint64 weeks
            = weekOneStartOfYear(weekYear, m_firstWeekday, m_minimumDaysInFirstWeek)
                  .daysTo(weekOneStartOfYear(weekYear + 1, m_firstWeekday, m_minimumDaysInFirstWeek))
            / 7;
        return inRange(1, weeks + 1) ? addDays(wall, (value - current) * 7, m_timeZone) : std::nullopt;
    }
    case C::weekOfMonth: {
        // The first week can be 0 when the month opens before its week 1, so both bounds are
        // computed from the month's first and last days.
        const QDate first(wall.date.year(), wall.date.month(), 1);
        const qint64 firstWeek = Vodoziriru::weekOfMonth(first, m_firstWeekday, m_minimumDaysInFirstWeek);
        const qint64 lastWeek = Vodoziriru::weekOfMonth(
            first.addDays(first.daysInMonth() - 1), m_firstWeekday, m_minimumDaysInFirstWeek);
        return inRange(firstWeek, lastWeek + 1) ? addDays(wall, (value - current) * 7, m_timeZone)
                                                : std::nullopt;
    }
    case C::weekdayOrdinal:
    case C::quarter:
    case C::yearForWeekOfYear:
    case C::calendar:
    case C::timeZone:
        break;
    }
    return std::nullopt;
}

// If midnight is skipped, resolve gives the first moment after the gap; if it repeats, the earlier
// one. The date itself is returned when the day is out of range.
QDateTime Calendar::startOfDay(const QDateTime &date) const
{
    return resolve(wallOf(date, m_timeZone).date, 0, m_timeZone).value_or(date);
}

bool Calendar::isDate(const QDateTime &date1, const QDateTime &date2, Component granularity) const
{
    const Wall a = wallOf(date1, m_timeZone);
    const Wall b = wallOf(date2, m_timeZone);
    const auto same = [&](Component unit) { return component(unit, date1) == component(unit, date2); };
    switch (granularity) {
    case C::era:
        return same(C::era);
    case C::year:
        // QDate years carry a sign, so equal years also mean equal eras.
        return a.date.year() == b.date.year();
    case C::yearForWeekOfYear:
        return same(C::yearForWeekOfYear);
    case C::quarter:
        return a.date.year() == b.date.year() && same(C::quarter);
    case C::month:
        return a.date.year() == b.date.year() && a.date.month() == b.date.month();
    case C::weekOfYear:
        // Compares the year owning the week, so 31 December and 1 January match when they share a
        // week.
        return same(C::yearForWeekOfYear) && same(C::weekOfYear);
    case C::weekOfMonth:
        return a.date.year() == b.date.year() && a.date.month() == b.date.month() && same(C::weekOfMonth);
    case C::day:
    case C::weekday:
    case C::weekdayOrdinal:
        return a.date == b.date;
    case C::hour:
        return a.date == b.date && a.msOfDay / msPerHour == b.msOfDay / msPerHour;
    case C::minute:
        return a.date == b.date && a.msOfDay / msPerMinute == b.msOfDay / msPerMinute;
    case C::second:
        return a.date == b.date && a.msOfDay / msPerSecond == b.msOfDay / msPerSecond;
    case C::nanosecond:
        return date1 == date2;
    case C::calendar:
    case C::timeZone:
        break;
    }
    return true;
}

bool Calendar::isDateInToday(const QDateTime &date, const QDateTime &now) const
{
    return wallOf(date, m_timeZone).date == wallOf(now, m_timeZone).date;
}

bool Calendar::isDateInYesterday(const QDateTime &date, const QDateTime &now) const
{
    return wallOf(date, m_timeZone).date == wallOf(now, m_timeZone).date.addDays(-1);
}

bool Calendar::isDateInTomorrow(const QDateTime &date, const QDateTime &now) const
{
    return wallOf(date, m_timeZone).date == wallOf(now, m_timeZone).date.addDays(1);
}

bool Calendar::isDateInWeekend(const QDateTime &date) const
{
    const auto day = Qt::DayOfWeek(wallOf(date, m_timeZone).date.dayOfWeek());
    // QLocale lists the working days of the locale's territory, and a day not among them is
    // weekend.
    return !m_locale.weekdays().contains(day);
}

// Fixed-length units divide the elapsed time and truncate toward zero, so -90 minutes are -1 hour.
// Calendar units vary in length and are found by trial additions with dateByAdding, which keeps
// the two methods consistent.
std::optional<qint64> Calendar::difference(Component unit, const QDateTime &from, const QDateTime &to) const
{
    const qint64 elapsed = to.toMSecsSinceEpoch() - from.toMSecsSinceEpoch();
    switch (unit) {
    case C::hour:
        return elapsed / msPerHour;
    case C::minute:
        return elapsed / msPerMinute;
    case C::second:
        return elapsed / msPerSecond;
    case C::nanosecond: {
        qint64 ns = 0;
        return __builtin_mul_overflow(elapsed, nsPerMs, &ns) ? std::nullopt : std::optional<qint64>(ns);
    }
    case C::era:
        return component(C::era, to) - component(C::era, from);
    default:
        break;
    }

    // Calendar units: estimate from the wall dates, then settle on the largest
    // count whose add from `from` does not pass `to`.
    const Wall a = wallOf(from, m_timeZone);
    const Wall b = wallOf(to, m_timeZone);
    const qint64 months = (astronomicalYear(b.date.year()) - astronomicalYear(a.date.year())) * 12
        + (b.date.month() - a.date.month());
    qint64 estimate = 0;
    switch (unit) {
    case C::year:
    case C::yearForWeekOfYear:
        estimate = months / 12;
        break;
    case C::quarter:
        estimate = months / 3;
        break;
    case C::month:
        estimate = months;
        break;
    case C::weekOfYear:
    case C::weekOfMonth:
        estimate = a.date.daysTo(b.date) / 7;
        break;
    case C::day:
    case C::weekday:
        estimate = a.date.daysTo(b.date);
        break;
    default:
        return std::nullopt;
    }
    const auto reach = [&](qint64 count) { return dateByAdding(unit, count, from); };
    // Landing exactly on `to` does not pass it. A failed addition counts as passing, so the search
    // stops at the supported limit.
    const auto passes = [&](qint64 count) {
        const auto reached = reach(count);
        return !reached || (elapsed >= 0 ? *reached > to : *reached < to);
    };
    const qint64 step = elapsed >= 0 ? 1 : -1;
    // The estimate ignores days and times and can be too large. From 31 January to 1 March it is 2
    // months, but adding 2 reaches 31 March, so it drops to 1.
    while (estimate != 0 && passes(estimate))
        estimate -= step;
    // Day clamping or truncation can also leave the estimate short, so it grows while one more
    // unit still fits.
    while (!passes(estimate + step))
        estimate += step;
    return estimate;
}

qint64 Calendar::numberOfDaysInMonth(const QDateTime &date) const
{
    return wallOf(date, m_timeZone).date.daysInMonth();
}

QStringList Calendar::monthSymbols() const
{
    QStringList names;
    for (int month = 1; month <= 12; ++month)
        names << m_locale.monthName(month);
    return names;
}

} // namespace Vodoziriru
