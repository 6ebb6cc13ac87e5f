#pragma once

#include "Tavelune/Timer/AppState.h"

#include <optional>

namespace Tavelune {

// The only memory of the audio rules.
struct AudioConductorCore
{
    std::optional<AppState> previousAppState; // the last application state the rules saw
    bool wasPlayingAtPause = false; // ambient sound played when the countdown was last paused

    bool operator==(const AudioConductorCore &) const = default;
};

} // namespace Tavelune
