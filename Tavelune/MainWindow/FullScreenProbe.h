#pragma once

#include "Tavelune/MainWindow/FullScreenState.h"

class QWidget;

namespace Tavelune {

// Feeds the full-screen geometry decision from the window manager's list of
// on-screen windows. Without X11 there is no list and so no full-screen
// application.
class FullScreenProbe final
{
public:
    FullScreenProbe() = delete;

    static FullScreenState fullScreenState(const QWidget &window);
};

} // namespace Tavelune
