#pragma once

#include "Tavelune/Sound/AmbientMixer.h"
#include "Tavelune/Sound/GainGlide.h"
#include "Tavelune/Sound/MixSource.h"
#include "Tavelune/Timer/Ports/MurmelTrack.h"

#include <atomic>

namespace Tavelune {

// A track rendered by the mixer: a gliding gain, a playing flag, and the engine
// started on play and paused when the last track stops. Stopping silences at
// once; the next play fades in from silence. Subclasses make the sound.
class MixTrack : public MurmelTrack, public MixSource
{
public:
    explicit MixTrack(AmbientMixer &engine);

    // The gain of the moment (the volume is the gain it glides to).
    float gain() const { return m_gain.gain(); }

    float volume() const override { return m_gain.target(); }
    void setVolume(float volume) override { m_gain.setTarget(volume); }
    bool isPlaying() const override { return m_playing.load(std::memory_order_relaxed); }
    void prepareToPlay() override { }
    void play() override;
    void stop() override;
    void setVolume(float volume, double fadeDuration) override { m_gain.setTarget(volume, fadeDuration); }

    bool render(float *left, float *right, int frames) noexcept final;

protected:
    // Writes `frames` frames, taking each frame's gain from `gain.next()`.
    virtual void renderSound(float *left, float *right, int frames, GainGlide::Cursor &gain) noexcept = 0;

private:
    AmbientMixer &m_engine;
    std::atomic<bool> m_playing { false };
    GainGlide m_gain;
};

} // namespace Tavelune
