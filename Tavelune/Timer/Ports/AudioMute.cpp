#include "Tavelune/Timer/Ports/AudioMute.h"

namespace Tavelune {

AudioMute &AudioMute::shared()
{
    static AudioMute *mute = new AudioMute;
    return *mute;
}

} // namespace Tavelune
