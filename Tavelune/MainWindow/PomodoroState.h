#pragma once

namespace Tavelune {

// How one pomodoro dot of the header is drawn.
enum class PomodoroState { empty, half, filled };

} // namespace Tavelune
