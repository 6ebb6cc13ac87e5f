#pragma once

#include "Tavelune/Timer/Ports/MurmelPlayer.h"

namespace Tavelune {

// The player in use while no ambient-sound engine is installed: it keeps isPlaying
// as a real player would and makes no sound.
class SilentMurmelPlayer final : public MurmelPlayer
{
public:
    void play() override { isPlaying = true; }
    void stop() override { isPlaying = false; }
    void fadeOut(double) override { isPlaying = false; }
};

} // namespace Tavelune
