#pragma once

#include <QDateTime>
#include <QLocale>
#include <QStringList>
#include <QTimeZone>

#include <optional>
#include <utility>

namespace Vodoziriru {

struct DateComponents;

// The proleptic Gregorian calendar seen from one time zone and one locale's week
// settings: reads the parts of an instant, builds instants from parts and moves
// them by calendar units. Instants are QDateTime values at millisecond
// precision; a nanosecond part is the millisecond times 1,000,000.
//
// Wall-clock times that fall into a daylight-saving gap move forward by the gap;
// those in a repeated hour take the earlier occurrence, or the occurrence of the
// instant they were derived from when an operation starts from one.
class Calendar
{
public:
    // The calendar units. Weekdays count 1 = Sunday ... 7 = Saturday.
    enum class Component {
        era,
        year,
        month,
        day,
        hour,
        minute,
        second,
        weekday,
        weekdayOrdinal,
        quarter,
        weekOfMonth,
        weekOfYear,
        yearForWeekOfYear,
        nanosecond,
        calendar,
        timeZone,
    };

    // Week settings come from the locale's territory; the time zone is kept as given.
    Calendar(QTimeZone timeZone, QLocale locale);

    // The user's calendar now: the default locale and the process's time zone,
    // read afresh on every call.
    static Calendar current();

    const QTimeZone &timeZone() const { return m_timeZone; }
    const QLocale &locale() const { return m_locale; }
    int firstWeekday() const { return m_firstWeekday; }
    int minimumDaysInFirstWeek() const { return m_minimumDaysInFirstWeek; }
    void setFirstWeekday(int weekday) { m_firstWeekday = weekday; }
    void setMinimumDaysInFirstWeek(int days) { m_minimumDaysInFirstWeek = days; }

    // The value of one unit of the instant; 0 for calendar and timeZone.
    qint64 component(Component unit, const QDateTime &date) const;
    DateComponents dateComponents(std::initializer_list<Component> units, const QDateTime &date) const;

    // The half-open range [first, second) that `smaller` takes within the `larger`
    // unit holding the date; absent for pairs without a fixed range.
    std::optional<std::pair<qint64, qint64>> range(
        Component smaller, Component larger, const QDateTime &date) const;

    // Resolves parts into an instant in the parts' time zone or this calendar's.
    // Parts outside their usual range carry into the larger units; unset time
    // parts count as 0, an unset month or day as 1.
    std::optional<QDateTime> date(const DateComponents &components) const;
    // The same; a wall time that occurs twice takes the occurrence with the
    // offset that `near` has, so parts read from an instant resolve next to it.
    std::optional<QDateTime> date(const DateComponents &components, const QDateTime &near) const;

    // Adds `value` units, carrying into larger units (wrapping off). Days, weeks,
    // months and years keep the wall-clock time and clamp the day to the target
    // month's length; hours and smaller add elapsed time.
    std::optional<QDateTime> dateByAdding(Component unit, qint64 value, const QDateTime &date) const;

    // Sets one unit within its enclosing period, keeping the other units where
    // they can stay (the weekday within its week, a week number within its year
    // or month). Absent when the value is outside the unit's range or the unit
    // cannot be set.
    std::optional<QDateTime> dateBySetting(Component unit, qint64 value, const QDateTime &date) const;

    QDateTime startOfDay(const QDateTime &date) const;

    // Whether two instants share every unit from the era down to the granularity.
    bool isDate(const QDateTime &date1, const QDateTime &date2, Component granularity) const;
    bool isDateInToday(const QDateTime &date, const QDateTime &now) const;
    bool isDateInYesterday(const QDateTime &date, const QDateTime &now) const;
    bool isDateInTomorrow(const QDateTime &date, const QDateTime &now) const;
    bool isDateInWeekend(const QDateTime &date) const;

    // The whole number of units from `from` to `to`, the remainder dropped;
    // negative when `to` is earlier. Absent for units that measure no span.
    std::optional<qint64> difference(Component unit, const QDateTime &from, const QDateTime &to) const;

    // The length of the month holding the date, in this calendar's time zone.
    qint64 numberOfDaysInMonth(const QDateTime &date) const;
    QStringList monthSymbols() const;

private:
    std::optional<QDateTime> resolveParts(
        const DateComponents &parts, std::optional<int> preferredOffset) const;

    QTimeZone m_timeZone;
    QLocale m_locale;
    int m_firstWeekday = 1;
    int m_minimumDaysInFirstWeek = 1;
};

} // namespace Vodoziriru
