#pragma once

#include <QString>

namespace Tavelune {

// What the full-screen probe found for the main window.
struct FullScreenState
{
    bool fullScreen = false;    // another application takes the window's screen
    bool onActiveSpace = false; // the window is on the current desktop
    bool listed = false;        // the window is among the listed on-screen windows
    QString report;
};

} // namespace Tavelune
