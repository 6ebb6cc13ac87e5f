#pragma once

namespace Tavelune {

// A sound the ambient mixer renders. render() runs on the audio thread only and
// must not lock, allocate or call into Qt; isPlaying() may be read anywhere.
class MixSource
{
public:
    virtual ~MixSource() = default;

    virtual bool isPlaying() const = 0;
    // Writes `frames` samples to each channel; returns true (and writes zeros)
    // when the source is silent.
    virtual bool render(float *left, float *right, int frames) noexcept = 0;
};

} // namespace Tavelune
