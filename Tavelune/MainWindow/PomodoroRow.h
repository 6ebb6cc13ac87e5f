#pragma once

#include "Tavelune/MainWindow/Pomodoro.h"

#include <vector>

namespace Tavelune::PomodoroRow {

// The header's row of dots for today's sessions: completed sessions fill the
// dots in laps of `slotCount` (fewer than one slot counts as one); the dots of
// the current lap not yet reached show the previous lap filled, or empty in the
// first lap; `halfActive` marks the next dot half. Kept apart from the view so
// the timer can build rows without widgets.
std::vector<Pomodoro> make(int slotCount, int completed, bool halfActive);

} // namespace Tavelune::PomodoroRow
