/*
 * Keeps one process-wide flag and a list of closures. whenOpen() runs work directly, or queues it
 * while held; open() then drains the list. No lock guards this state.
 */
#include "Vodoziriru/Flow/LaunchGate.h"

#include <vector>

namespace Vodoziriru::Flow {

namespace {

struct State
{
    bool held = false;
    std::vector<std::function<void()>> waiting;
};

State &state()
{
    static State shared;
    return shared;
}

} // namespace

void LaunchGate::hold()
{
    state().held = true;
}

void LaunchGate::open()
{
    State &s = state();
    if (!s.held)
        return;
    s.held = false;
    // Work may hand the gate more work, which now runs at once.
    std::vector<std::function<void()>> waiting = std::move(s.waiting);
    s.waiting.clear();
    // If work calls hold() again, the rest of this batch still runs, while newly given work waits
    // for the next open().
    for (std::function<void()> &work : waiting)
        work();
}

bool LaunchGate::isOpen()
{
    return !state().held;
}

void LaunchGate::whenOpen(std::function<void()> work)
{
    State &s = state();
    if (s.held)
        s.waiting.push_back(std::move(work));
    else
        work();
}

} // namespace Vodoziriru::Flow
