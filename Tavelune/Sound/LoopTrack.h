#pragma once

#include "Tavelune/Sound/MixTrack.h"

#include <QString>

#include <memory>
#include <vector>

namespace Tavelune {

// A loop file played from memory in the mixer, round and round, with the same
// gliding volume as a synthesized voice. Stopping keeps its place; the next play
// goes on from there, fading in from silence.
class LoopTrack final : public MixTrack
{
public:
    // Interleaved 16-bit stereo samples at 44100 Hz, at least one frame.
    LoopTrack(std::vector<qint16> samples, AmbientMixer &engine);

    // The loop in `path` on `engine`; none when the file cannot be read or the
    // mixer has no free slot.
    static std::shared_ptr<LoopTrack> open(const QString &path, AmbientMixer &engine);
    // The folder of the program's loop files: "ambient" beside the executable
    // (the build tree), else the installed share/tavelune/ambient.
    static QString folder();

protected:
    void renderSound(float *left, float *right, int frames, GainGlide::Cursor &gain) noexcept override;

private:
    const std::vector<qint16> m_samples;
    const size_t m_frames;
    size_t m_position = 0; // render thread
};

} // namespace Tavelune
