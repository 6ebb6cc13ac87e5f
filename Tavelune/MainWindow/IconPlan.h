#pragma once

namespace Tavelune {

// Where the program shows itself and which places show the countdown.
struct IconPlan
{
    bool menubarItem = false; // a tray item exists
    bool dockTile = false; // the main panel has a task-bar entry
    bool menubarCountdown = false; // the tray item shows the countdown image
    bool dockCountdown = false; // the task-bar icon shows the countdown image

    bool operator==(const IconPlan &) const = default;
};

} // namespace Tavelune
