#pragma once

#include "Tavelune/Timer/Ports/MainWindowController.h"

namespace Tavelune {

// The application shell as the timer reaches it: there is none until launch
// installs one, and the timer's window effects then do nothing.
class AppDelegate
{
public:
    virtual ~AppDelegate() = default;

    static AppDelegate *shared();
    static void setShared(AppDelegate *delegate);

    virtual MainWindowController &mainWindowController() = 0;
    // Puts the main panel on screen (true) or takes it off (false).
    virtual void showMainPanel(bool show) = 0;
    virtual void showNotificationPanel() = 0;
};

} // namespace Tavelune
