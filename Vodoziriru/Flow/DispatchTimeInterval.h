#pragma once

#include <chrono>

namespace Vodoziriru {

// Seconds as a dispatch interval in whole microseconds, truncated toward zero.
// Not-a-number gives zero; values beyond the 64-bit range are clamped to it.
std::chrono::microseconds dispatchTimeInterval(double seconds);

} // namespace Vodoziriru
