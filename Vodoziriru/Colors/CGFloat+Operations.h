#pragma once

#include <QtGlobal>

#include <cmath>
#include <limits>
#include <numbers>

// Small numeric helpers on the double-precision values that geometry and colour
// channels use. Absolute value, ceiling, floor and the float/double views are
// the standard library's std::abs, std::ceil, std::floor and static_cast.
namespace Vodoziriru {

constexpr double degreesToRadians(double degrees)
{
    return degrees * std::numbers::pi / 180;
}

constexpr double radiansToDegrees(double radians)
{
    return radians * 180 / std::numbers::pi;
}

// Zero is neither positive nor negative.
constexpr bool isPositive(double value)
{
    return value > 0;
}

constexpr bool isNegative(double value)
{
    return value < 0;
}

// Truncated toward zero; NaN gives 0 and values beyond the 64-bit range the nearest limit.
inline qint64 truncatedInt(double value)
{
    if (std::isnan(value))
        return 0;
    if (value >= 9223372036854775808.0)
        return std::numeric_limits<qint64>::max();
    if (value < -9223372036854775808.0)
        return std::numeric_limits<qint64>::min();
    return static_cast<qint64>(value);
}

} // namespace Vodoziriru
