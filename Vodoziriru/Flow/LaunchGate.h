#pragma once

#include <functional>

namespace Vodoziriru::Flow {

// Work that can wait until the program's first window is on screen: network
// probes, library and plug-in loads. The gate stands open unless a program
// holds it while it launches; work handed to a held gate runs when the gate
// opens, in the order it was given. Main thread.
class LaunchGate
{
public:
    static void hold();
    // Runs the waiting work; later calls do nothing until the next hold().
    static void open();
    static bool isOpen();

    // At once while the gate is open, otherwise when it opens.
    static void whenOpen(std::function<void()> work);
};

} // namespace Vodoziriru::Flow
