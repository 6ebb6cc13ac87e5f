/*
 * Makes the player, sink and device source for the real audio device and offers them through one
 * exported C function.
 */
#include "Tavelune/AudioDevice/DeviceAudioOutputs.h"

#include "Tavelune/AudioDevice/MixerOutput.h"
#include "Tavelune/AudioDevice/PulseDeviceSource.h"
#include "Tavelune/AudioDevice/SoundEffectPlayer.h"

namespace Tavelune {

std::unique_ptr<ShortSoundPlayer> DeviceAudioOutputs::makeShortSoundPlayer(ShortSoundPlayer::Failure failure)
{
    return std::make_unique<SoundEffectPlayer>(std::move(failure));
}

std::unique_ptr<MixSink> DeviceAudioOutputs::makeMixSink(MixStream &stream, int sampleRate)
{
    return std::make_unique<MixerOutput>(stream, sampleRate);
}

std::unique_ptr<OutputDeviceSource> DeviceAudioOutputs::makeOutputDeviceSource()
{
    return std::make_unique<PulseDeviceSource>();
}

} // namespace Tavelune

// C linkage keeps the symbol's name plain, so it can be looked up in a loaded library. The object
// is shared and stays owned here.
extern "C" Q_DECL_EXPORT Tavelune::AudioOutputs *taveluneAudioOutputs()
{
    static Tavelune::DeviceAudioOutputs outputs;
    return &outputs;
}
