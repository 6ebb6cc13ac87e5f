#pragma once

#include <QString>

#include <array>

namespace LoFiPlayerKit {

// The rates the player offers, ascending. Nothing below normal speed.
inline constexpr std::array<double, 5> playbackRateLadder { 1.0, 1.25, 1.5, 1.75, 2.0 };
// Rates closer than this count as the same.
inline constexpr double rateTolerance = 0.001;

// The next ladder rate above (faster) or below the current one; a rate within
// the tolerance of a step counts as that step, and one off the ladder is pulled into
// it (3.0 faster gives 2.0, 0.5 slower gives 1.0).
double nextRate(double after, bool faster);

// "1×", "1.25×", "1.5×", "0.75×": two decimals without trailing zeros.
QString rateText(double rate);

} // namespace LoFiPlayerKit
