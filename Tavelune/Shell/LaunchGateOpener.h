#pragma once

#include <chrono>

class QWidget;

namespace Tavelune {

// Opens the launch gate the turn after `window` first paints, or on the next
// turn when the window is not shown. A shown window that no paint reaches (on
// another desktop, say) opens it after `fallback`.
void openLaunchGateAfterFirstPaint(QWidget *window, std::chrono::milliseconds fallback = std::chrono::seconds(2));

} // namespace Tavelune
