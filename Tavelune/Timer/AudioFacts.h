#pragma once

#include "Tavelune/MainWindow/BottomPanel.h"
#include "Tavelune/Timer/Murmel.h"
#include "Tavelune/Timer/MurmelCnfg.h"

#include <vector>

namespace Tavelune {

// The snapshot the audio rules decide on, taken just before deciding.
struct AudioFacts
{
    bool followsTimer = false; // setting audioFollowsTimer
    bool breakMuted = false; // setting murmlDisabledOnBreak, in break mode
    BottomPanel panel = BottomPanel::none; // the page shown under the timer
    bool panelSetByAutomation = false; // that page was put there by the timer, not the user
    bool soundsPlaying = false;
    bool lofiPlaying = false;
    bool lofiWanted = false; // setting lofiWantsToPlay
    std::vector<MurmelCnfg> tiles; // the sound panel's tiles; only for userToggledSounds
    std::vector<Murmel> recentTiles; // setting murmelRecentSet; only for userToggledSounds

    bool operator==(const AudioFacts &) const = default;
};

} // namespace Tavelune
