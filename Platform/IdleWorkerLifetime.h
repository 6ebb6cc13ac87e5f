#pragma once

#include <chrono>

namespace Platform {

// How long an idle worker of a thread pool waits for more work before it
// ends: short, so that a burst of work (the start-up's) leaves no thread behind
// to wake the idle program later.
inline constexpr std::chrono::milliseconds idleWorkerLifetime { 1000 };

} // namespace Platform
