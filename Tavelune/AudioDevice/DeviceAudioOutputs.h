#pragma once

#include "Tavelune/Sound/AudioOutputs.h"

namespace Tavelune {

// The outputs on the desktop's audio device, as clients of its sound server.
class DeviceAudioOutputs final : public AudioOutputs
{
public:
    std::unique_ptr<ShortSoundPlayer> makeShortSoundPlayer(ShortSoundPlayer::Failure failure) override;
    std::unique_ptr<MixSink> makeMixSink(MixStream &stream, int sampleRate) override;
    std::unique_ptr<OutputDeviceSource> makeOutputDeviceSource() override;
};

} // namespace Tavelune
