#pragma once

namespace Tavelune {

// The countdown figures the dock and menu-bar icons draw.
struct TimeWrapper
{
    bool timeExpired = false;
    int mins = 0;
    int sec = 0;

    bool operator==(const TimeWrapper &) const = default;
};

} // namespace Tavelune
