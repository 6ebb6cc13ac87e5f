/*
 * Finds or makes the voice of a synthesized sound, attaches it to the mixer and keeps it by sound;
 * one mutex covers both making and retuning.
 */
#include "Tavelune/Sound/MurmelSynth.h"

#include "Tavelune/Sound/Murmel+Catalog.h"
#include "Tavelune/Timer/ConfigFile.h"

namespace Tavelune {

MurmelSynth &MurmelSynth::shared()
{
    static MurmelSynth *synth = new MurmelSynth(AmbientMixer::shared());
    return *synth;
}

MurmelSynth::MurmelSynth(AmbientMixer &engine)
    : m_engine(engine)
{ }

std::shared_ptr<MurmelSynth::Voice> MurmelSynth::voice(Murmel murmel)
{
    constexpr int firstSynthesized = 12;
    // Positions from 12 up follow the order of Voice::Kind: 12 is white, 15 is binaural.
    const int kind = position(murmel) - firstSynthesized;
    if (kind < 0)
        return nullptr;
    std::lock_guard guard(m_voicesLock);
    if (const auto found = m_voices.find(murmel); found != m_voices.end())
        return found->second;
    auto made = std::make_shared<Voice>(Voice::Kind(kind), m_engine, double(ConfigFile::stored().binauralBeatHz));
    // A voice the mixer refuses is not stored, so the next call tries again.
    if (!m_engine.attach(made))
        return nullptr;
    m_voices.emplace(murmel, made);
    return made;
}

void MurmelSynth::setBeatHz(int hz)
{
    std::lock_guard guard(m_voicesLock);
    if (const auto found = m_voices.find(Murmel::binaural); found != m_voices.end())
        found->second->setBeatHz(double(hz));
}

void MurmelSynth::startEngine()
{
    m_engine.start();
}

} // namespace Tavelune
