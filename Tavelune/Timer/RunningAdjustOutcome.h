#pragma once

namespace Tavelune {

// What a running adjustment of a countdown's length did, in whole minutes and seconds.
struct RunningAdjustOutcome
{
    int oldBaseMin = 0;
    int newBaseMin = 0;
    int elapsedSec = 0;
    int remainingSec = 0;

    bool operator==(const RunningAdjustOutcome &) const = default;
};

} // namespace Tavelune
