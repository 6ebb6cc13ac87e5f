#pragma once

namespace Tavelune {

// How the main window stands among the others: as an ordinary window, kept on
// top by the user, or surfaced above everything for an ended countdown.
enum class MainWindowMode { normal = 0, pinned = 1, alarm = 2 };

} // namespace Tavelune
