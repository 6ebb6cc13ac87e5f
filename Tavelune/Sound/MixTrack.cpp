/*
 * Joins the play and stop controls to the mixer: they set an atomic flag, which render() checks
 * before it runs renderSound() with a gain cursor.
 */
#include "Tavelune/Sound/MixTrack.h"

#include <algorithm>

namespace Tavelune {

MixTrack::MixTrack(AmbientMixer &engine)
    : m_engine(engine)
{ }

void MixTrack::play()
{
    m_playing.store(true, std::memory_order_relaxed);
    // An output that could not be opened yet is tried again.
    if (!m_engine.isRunning() || !m_engine.outputStatus().open)
        m_engine.start();
}

void MixTrack::stop()
{
    // Cleared before pauseIfIdle(), so that isPlaying() is already false there.
    m_playing.store(false, std::memory_order_relaxed);
    // This clears the target too: the next play stays silent unless setVolume() is called again.
    m_gain.reset();
    m_engine.pauseIfIdle();
}

bool MixTrack::render(float *left, float *right, int frames) noexcept
{
    if (!isPlaying()) {
        std::fill_n(left, frames, 0.0f);
        std::fill_n(right, frames, 0.0f);
        return true;
    }
    GainGlide::Cursor gain = m_gain.begin();
    renderSound(left, right, frames, gain);
    m_gain.end(gain);
    return false;
}

} // namespace Tavelune
