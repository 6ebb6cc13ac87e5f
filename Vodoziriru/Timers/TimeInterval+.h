#pragma once

#include <QString>

#include <cstdint>

namespace Vodoziriru {

// Time intervals are double seconds. "Whole" below is the interval truncated
// toward zero to a signed 64-bit count; not-a-number counts as zero and values
// beyond the 64-bit range are clamped to it.

// days*86400 + hrs*3600 + mins*60 + sec; a total beyond the 64-bit range is clamped.
double timeInterval(std::int64_t days, std::int64_t hrs, std::int64_t mins, std::int64_t sec);

double msVal(double interval); // the sub-second part in milliseconds, signed
std::int64_t secVal(double interval); // seconds within the minute
std::int64_t minsVal(double interval); // minutes within the hour
std::int64_t daysTotal(double interval);
std::int64_t hoursTotal(double interval);
std::int64_t secTotal(double interval);
std::int64_t minsTotal(double interval);
std::int64_t minsTotalAbs(double interval);
std::int64_t secTotalAbs(double interval); // the most negative count gives the largest one

// " 1:05", "12:34", " 1:02:05": clock-style text, minus signs carried into each field.
QString asStr(double interval);

// The value rounded to `toPlaces` decimals, halves away from zero.
double rounded(double value, int toPlaces);

} // namespace Vodoziriru
