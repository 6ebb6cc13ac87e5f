/*
 * Stores the flipped flag before calling applyMute(), which takes no argument, then hands the same
 * value to the streaming player's applier.
 */
#include "Tavelune/Timer/Ports/AudioMute.h"

#include "Tavelune/Timer/Ports/MurmelPlayer.h"

namespace Tavelune {

AudioMute &AudioMute::shared()
{
    static AudioMute *mute = new AudioMute;
    return *mute;
}

void AudioMute::toggle()
{
    const bool muted = !isMuted();
    isMuted = muted;
    MurmelPlayer::shared().applyMute();
    if (lofiApplier)
        lofiApplier(muted);
}

} // namespace Tavelune
