/*
 * Gives access to the integer parts of DateComponents by unit, so callers need not name the
 * member. Reading and writing both go through field, which keeps the mapping in one place.
 */
#include "Vodoziriru/Extensions/DateComponents.h"

namespace Vodoziriru {

std::optional<qint64> *DateComponents::field(Calendar::Component unit)
{
    using C = Calendar::Component;
    // There is no default case, so compilers can warn when a new unit is not listed.
    switch (unit) {
    case C::era:
        return &era;
    case C::year:
        return &year;
    case C::month:
        return &month;
    case C::day:
        return &day;
    case C::hour:
        return &hour;
    case C::minute:
        return &minute;
    case C::second:
        return &second;
    case C::nanosecond:
        return &nanosecond;
    case C::weekday:
        return &weekday;
    case C::weekdayOrdinal:
        return &weekdayOrdinal;
    case C::quarter:
        return &quarter;
    case C::weekOfMonth:
        return &weekOfMonth;
    case C::weekOfYear:
        return &weekOfYear;
    case C::yearForWeekOfYear:
        return &yearForWeekOfYear;
    // These two parts are not integers and have no slot.
    case C::calendar:
    case C::timeZone:
        break;
    }
    return nullptr;
}

std::optional<qint64> DateComponents::value(Calendar::Component unit) const
{
    // The cast only lets the const reader share field; nothing is written through the pointer.
    const auto *slot = const_cast<DateComponents *>(this)->field(unit);
    return slot ? *slot : std::nullopt;
}

void DateComponents::setValue(std::optional<qint64> value, Calendar::Component unit)
{
    // An absent value clears the part; a unit without a slot is ignored.
    if (auto *slot = field(unit))
        *slot = value;
}

} // namespace Vodoziriru
