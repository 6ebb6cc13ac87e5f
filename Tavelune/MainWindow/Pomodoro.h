#pragma once

#include "Tavelune/MainWindow/PomodoroState.h"

namespace Tavelune {

// One dot of the header's row of today's focus sessions; `lap` counts the rows
// of dots already filled (0 for an empty dot).
struct Pomodoro
{
    int id = 0;
    PomodoroState state = PomodoroState::empty;
    int lap = 0;

    bool operator==(const Pomodoro &) const = default;
};

} // namespace Tavelune
