/*
 * Converts seconds to microseconds, checking the range first because casting an out-of-range
 * double to an integer is undefined.
 */
#include "Vodoziriru/Flow/DispatchTimeInterval.h"

#include <cmath>
#include <cstdint>
#include <limits>

namespace Vodoziriru {

std::chrono::microseconds dispatchTimeInterval(double seconds)
{
    // For example, 1.9999999 gives 1999999 and -0.0000015 gives -1.
    const double micros = std::trunc(seconds * 1'000'000.0);
    if (std::isnan(micros))
        return std::chrono::microseconds(0);
    // 2^63 is exactly representable; anything at or beyond it does not fit.
    constexpr double limit = 9223372036854775808.0;
    if (micros >= limit)
        return std::chrono::microseconds(std::numeric_limits<std::int64_t>::max());
    // Strict, since -2^63 itself still fits.
    if (micros < -limit)
        return std::chrono::microseconds(std::numeric_limits<std::int64_t>::min());
    return std::chrono::microseconds(static_cast<std::int64_t>(micros));
}

} // namespace Vodoziriru
