/*
 * Splits the completed count by the slot count: the quotient gives the current lap, the remainder
 * the dots reached in it.
 */
#include "Tavelune/MainWindow/PomodoroRow.h"

#include <algorithm>

namespace Tavelune::PomodoroRow {

std::vector<Pomodoro> make(int slotCount, int completed, bool halfActive)
{
    const int perLap = std::max(slotCount, 1);
    const int done = std::max(completed, 0);
    // With 4 slots, 6 completed and no half dot, lap and reached are both 2: dots 0 and 1 carry
    // lap 2, dots 2 and 3 lap 1.
    const int lap = done / perLap + 1;
    const int reached = done % perLap;
    std::vector<Pomodoro> row;
    row.reserve(size_t(perLap));
    for (int i = 0; i < perLap; ++i) {
        if (i < reached)
            row.push_back({ i, PomodoroState::filled, lap });
        else if (i == reached && halfActive)
            row.push_back({ i, PomodoroState::half, lap });
        else if (lap >= 2)
            row.push_back({ i, PomodoroState::filled, lap - 1 });
        else
            row.push_back({ i, PomodoroState::empty, 0 });
    }
    return row;
}

} // namespace Tavelune::PomodoroRow
