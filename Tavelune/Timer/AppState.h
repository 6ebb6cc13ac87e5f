#pragma once

namespace Tavelune {

// Where the timer is: no countdown, running, held, or run out and counting overtime.
enum class AppState { idle, going, paused, timeExpired };

} // namespace Tavelune
