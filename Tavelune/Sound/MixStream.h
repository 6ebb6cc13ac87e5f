#pragma once

#include <QtGlobal>

namespace Tavelune {

// The endless stereo stream an audio output pulls: interleaved frames at the
// mixer's rate, rendered on the output's thread.
class MixStream
{
public:
    virtual ~MixStream() = default;

    virtual void render(float *interleaved, int frames) noexcept = 0;
    virtual void render(qint16 *interleaved, int frames) noexcept = 0;
    // Whether any source is still playing.
    virtual bool anyPlaying() const = 0;
};

} // namespace Tavelune
