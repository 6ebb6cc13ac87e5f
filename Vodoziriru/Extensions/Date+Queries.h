#pragma once

#include "Vodoziriru/Extensions/Calendar.h"

#include <QDateTime>
#include <QRandomGenerator>

#include <cmath>
#include <limits>

// Questions about an instant, asked of the current calendar (Calendar::current())
// and the clock. Every question that depends on the current moment takes it as
// `now`, read from the clock when not given.
namespace Vodoziriru {

bool isInFuture(const QDateTime &date, const QDateTime &now = QDateTime::currentDateTime());
bool isInPast(const QDateTime &date, const QDateTime &now = QDateTime::currentDateTime());
bool isInToday(const QDateTime &date, const QDateTime &now = QDateTime::currentDateTime());
bool isInYesterday(const QDateTime &date, const QDateTime &now = QDateTime::currentDateTime());
bool isInTomorrow(const QDateTime &date, const QDateTime &now = QDateTime::currentDateTime());
// The weekend days are those of the current locale.
bool isInWeekend(const QDateTime &date);
bool isWorkday(const QDateTime &date);
bool isInCurrentWeek(const QDateTime &date, const QDateTime &now = QDateTime::currentDateTime());
bool isInCurrentMonth(const QDateTime &date, const QDateTime &now = QDateTime::currentDateTime());
bool isInCurrentYear(const QDateTime &date, const QDateTime &now = QDateTime::currentDateTime());
// Whether the date and now are equal at the granularity of the unit.
bool isInCurrent(
    const QDateTime &date, Calendar::Component unit, const QDateTime &now = QDateTime::currentDateTime());

// Elapsed time from the other instant to this date (positive when the date is later).
double secondsSince(const QDateTime &date, const QDateTime &other);
double minutesSince(const QDateTime &date, const QDateTime &other);
double hoursSince(const QDateTime &date, const QDateTime &other);
double daysSince(const QDateTime &date, const QDateTime &other);

// Strictly inside the span between start and end, in either order; with
// includeBounds also on either end.
bool isBetween(const QDateTime &date, const QDateTime &start, const QDateTime &end, bool includeBounds);
// Whether the whole units between the date and the other instant are at most count.
bool isWithin(const QDateTime &date, quint64 count, Calendar::Component unit, const QDateTime &of);

namespace detail {

// 64 random bits from a generator whose results span 32 or 64 whole bits.
template <class Generator> quint64 next64(Generator &generator)
{
    using Result = typename Generator::result_type;
    static_assert(Generator::min() == 0
            && (Generator::max() == std::numeric_limits<quint32>::max()
                || Generator::max() == std::numeric_limits<quint64>::max()),
        "the generator must yield 32 or 64 uniformly random bits");
    if constexpr (Generator::max() == Result(std::numeric_limits<quint64>::max()))
        return quint64(generator());
    else
        return (quint64(generator()) << 32) | quint64(generator());
}

QDateTime instantAtMilliseconds(double msSinceEpoch);

} // namespace detail

// A uniformly random instant in [lower, upper), to the millisecond. The range
// must not be empty.
template <class Generator>
QDateTime randomInHalfOpenRange(const QDateTime &lower, const QDateTime &upper, Generator &generator)
{
    const double low = double(lower.toMSecsSinceEpoch());
    const double high = double(upper.toMSecsSinceEpoch());
    if (!(low < high))
        qFatal("randomInHalfOpenRange: the range of instants is empty");
    for (;;) {
        const double r = double(detail::next64(generator) >> 11);
        const double t = std::floor(low + (high - low) * r * 0x1p-53);
        if (t < high)
            return detail::instantAtMilliseconds(t);
    }
}

// A uniformly random instant in [lower, upper], to the millisecond; a range of
// one instant gives that instant.
template <class Generator>
QDateTime randomInClosedRange(const QDateTime &lower, const QDateTime &upper, Generator &generator)
{
    const double low = double(lower.toMSecsSinceEpoch());
    const double high = double(upper.toMSecsSinceEpoch());
    constexpr quint64 top = quint64(1) << 53;
    quint64 r = 0;
    do
        r = detail::next64(generator) >> 10;
    while (r > top);
    if (r == top)
        return detail::instantAtMilliseconds(high);
    return detail::instantAtMilliseconds(std::floor(low + (high - low) * double(r) * 0x1p-53));
}

// The same drawing from the system's random source.
QDateTime randomInHalfOpenRange(const QDateTime &lower, const QDateTime &upper);
QDateTime randomInClosedRange(const QDateTime &lower, const QDateTime &upper);

} // namespace Vodoziriru
