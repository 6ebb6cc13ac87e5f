#pragma once

#include "Tavelune/MainWindow/Pomodoro.h"

#include <vector>

namespace Tavelune {

// Builds the header's row of pomodoro dots: completed sessions fill the dots in
// laps of `slotCount`; the dots of the current lap not yet reached show the previous
// lap filled, or empty in the first lap; `halfActive` marks the next dot half.
class PomodoroIndicators final
{
public:
    PomodoroIndicators() = delete;

    static std::vector<Pomodoro> makePomodoros(int slotCount, int completed, bool halfActive);
};

} // namespace Tavelune
