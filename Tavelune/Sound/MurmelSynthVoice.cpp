#include "Tavelune/Sound/MurmelSynth.h"

#include <cmath>
#include <numbers>

namespace Tavelune {

namespace {

constexpr double voiceRate = 44100.0;
constexpr double leftToneHz = 200.0;

// Runs `sample(left, right, gain)` once per frame.
template <class Sample> void eachFrame(float *left, float *right, int frames, GainGlide::Cursor &gain, Sample sample)
{
    for (int i = 0; i < frames; ++i) {
        const float g = gain.next();
        sample(left[i], right[i], g);
    }
}

} // namespace

MurmelSynth::Voice::Voice(Kind kind, AmbientMixer &engine, double beatHz)
    : MixTrack(engine)
    , m_kind(kind)
    , m_beatHz(beatHz)
{ }

// The refined pink filter: six one-pole sections and a one-frame delay.
float MurmelSynth::Voice::Pink::next(float w)
{
    b0 = 0.99886f * b0 + 0.0555179f * w;
    b1 = 0.99332f * b1 + 0.0750759f * w;
    b2 = 0.96900f * b2 + 0.1538520f * w;
    b3 = 0.86650f * b3 + 0.3104856f * w;
    b4 = 0.55000f * b4 + 0.5329522f * w;
    b5 = -0.7616f * b5 - 0.0168980f * w;
    const float p = b0 + b1 + b2 + b3 + b4 + b5 + b6 + 0.5362f * w;
    b6 = 0.115926f * w;
    return p;
}

// The phase advances before the sample is taken.
float MurmelSynth::Voice::Tone::next(double increment)
{
    phase += increment;
    if (phase >= 1.0)
        phase -= 1.0;
    return float(std::sin(2.0 * std::numbers::pi * phase));
}

void MurmelSynth::Voice::renderSound(float *left, float *right, int frames, GainGlide::Cursor &gain) noexcept
{
    // Work on copies; the used state goes back once at the end.
    switch (m_kind) {
    case Kind::white: {
        Noise rngL = m_rngL;
        Noise rngR = m_rngR;
        eachFrame(left, right, frames, gain, [&](float &l, float &r, float g) {
            l = rngL.next() * 0.0173f * g;
            r = rngR.next() * 0.0173f * g;
        });
        m_rngL = rngL;
        m_rngR = rngR;
        break;
    }
    case Kind::pink: {
        Noise rngL = m_rngL;
        Noise rngR = m_rngR;
        Pink pinkL = m_pinkL;
        Pink pinkR = m_pinkR;
        eachFrame(left, right, frames, gain, [&](float &l, float &r, float g) {
            l = pinkL.next(rngL.next()) * 0.0072f * g;
            r = pinkR.next(rngR.next()) * 0.0072f * g;
        });
        m_rngL = rngL;
        m_rngR = rngR;
        m_pinkL = pinkL;
        m_pinkR = pinkR;
        break;
    }
    case Kind::brown: {
        Noise rngL = m_rngL;
        Noise rngR = m_rngR;
        Brown brownL = m_brownL;
        Brown brownR = m_brownR;
        eachFrame(left, right, frames, gain, [&](float &l, float &r, float g) {
            l = brownL.next(rngL.next()) * 0.277f * g;
            r = brownR.next(rngR.next()) * 0.277f * g;
        });
        m_rngL = rngL;
        m_rngR = rngR;
        m_brownL = brownL;
        m_brownR = brownR;
        break;
    }
    case Kind::binaural: {
        Tone toneL = m_toneL;
        Tone toneR = m_toneR;
        const double leftStep = leftToneHz / voiceRate;
        const double rightStep = (leftToneHz + beatHz()) / voiceRate;
        eachFrame(left, right, frames, gain, [&](float &l, float &r, float g) {
            l = toneL.next(leftStep) * 0.02f * g;
            r = toneR.next(rightStep) * 0.02f * g;
        });
        m_toneL = toneL;
        m_toneR = toneR;
        break;
    }
    }
}

} // namespace Tavelune
