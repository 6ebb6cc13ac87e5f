/*
 * Splits intervals in seconds into parts and formats them. Most functions first cut to whole
 * seconds toward zero through whole(), so parts of a negative interval are negative or zero.
 * Values outside the 64-bit range are clamped to its ends.
 */
#include "Vodoziriru/Timers/TimeInterval+.h"

#include <cmath>
#include <limits>

namespace Vodoziriru {

namespace {
using Limits = std::numeric_limits<std::int64_t>;

std::int64_t whole(double interval)
{
    if (std::isnan(interval))
        return 0;
    // This is 2 to the power 63. The largest 64-bit integer has no exact double, hence `>=` here,
    // while the lowest one is exact and may be converted.
    constexpr double limit = 9223372036854775808.0;
    if (interval >= limit)
        return Limits::max();
    if (interval < -limit)
        return Limits::min();
    return static_cast<std::int64_t>(interval);
}

std::int64_t clampedSum(std::int64_t a, std::int64_t b)
{
    std::int64_t out;
    if (!__builtin_add_overflow(a, b, &out))
        return out;
    // A sum overflows only when both operands have the same sign, so the sign of b is enough.
    return b > 0 ? Limits::max() : Limits::min();
}

std::int64_t clampedProduct(std::int64_t a, std::int64_t b)
{
    std::int64_t out;
    if (!__builtin_mul_overflow(a, b, &out))
        return out;
    return (a < 0) != (b < 0) ? Limits::min() : Limits::max();
}
} // namespace

double timeInterval(std::int64_t days, std::int64_t hrs, std::int64_t mins, std::int64_t sec)
{
    // 1 day, 2 h, 3 min and 4 s give 86400 + 7200 + 180 + 4 = 93784.
    std::int64_t total = clampedProduct(days, 86400);
    total = clampedSum(total, clampedProduct(hrs, 3600));
    total = clampedSum(total, clampedProduct(mins, 60));
    total = clampedSum(total, sec);
    return double(total);
}

double msVal(double interval)
{
    return (interval - std::trunc(interval)) * 1000.0;
}

std::int64_t secVal(double interval)
{
    return whole(interval) % 60;
}
std::int64_t minsVal(double interval)
{
    // 3725 s is 62 whole minutes, which leaves 2 beside the hour.
    return (whole(interval) / 60) % 60;
}
std::int64_t daysTotal(double interval)
{
    return whole(interval) / 86400;
}
std::int64_t hoursTotal(double interval)
{
    return whole(interval) / 3600;
}
std::int64_t secTotal(double interval)
{
    return whole(interval);
}
std::int64_t minsTotal(double interval)
{
    return whole(interval) / 60;
}
std::int64_t minsTotalAbs(double interval)
{
    return std::abs(whole(interval) / 60);
}

std::int64_t secTotalAbs(double interval)
{
    const std::int64_t w = whole(interval);
    // The lowest value has no positive counterpart in 64 bits, and std::abs on it would overflow.
    return w == Limits::min() ? Limits::max() : std::abs(w);
}

QString asStr(double interval)
{
    const std::int64_t t = whole(interval);
    // 65 gives " 1:05", 754 gives "12:34" and 3725 gives " 1:02:05"; the first part is padded with
    // a space except from 10 minutes up to an hour.
    if (t >= -3599 && t <= 3599) {
        const int m = int(t / 60);
        const int s = int(t % 60);
        return QString::asprintf(t < 600 ? "%2d:%.2d" : "%.2d:%.2d", m, s);
    }
    return QString::asprintf(
        "%2lld:%.2d:%.2d", static_cast<long long>(t / 3600), int((t / 60) % 60), int(t % 60));
}

double rounded(double value, int toPlaces)
{
    // Negative places round to the left of the point: 1234 with -2 gives 1200. Halves go away from
    // zero.
    const double p = std::pow(10.0, toPlaces);
    return std::round(value * p) / p;
}

} // namespace Vodoziriru
