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

// White noise through a filter per channel, scaled. Works on copies of the
// states and writes them back once at the end.
template <class Noise, class Filter>
void renderNoise(float *left, float *right, int frames, GainGlide::Cursor &gain, Noise &noiseL, Noise &noiseR,
    Filter &filterL, Filter &filterR, float scale)
{
    Noise rngL = noiseL;
    Noise rngR = noiseR;
    Filter fl = filterL;
    Filter fr = filterR;
    eachFrame(left, right, frames, gain, [&](float &l, float &r, float g) {
        l = fl.next(rngL.next()) * scale * g;
        r = fr.next(rngR.next()) * scale * g;
    });
    noiseL = rngL;
    noiseR = rngR;
    filterL = fl;
    filterR = fr;
}

// White noise as it is.
struct Unfiltered
{
    float next(float w) const { return w; }
};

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
    switch (m_kind) {
    case Kind::white: {
        Unfiltered plain;
        renderNoise(left, right, frames, gain, m_rngL, m_rngR, plain, plain, 0.0173f);
        break;
    }
    case Kind::pink:
        renderNoise(left, right, frames, gain, m_rngL, m_rngR, m_pinkL, m_pinkR, 0.0072f);
        break;
    case Kind::brown:
        renderNoise(left, right, frames, gain, m_rngL, m_rngR, m_brownL, m_brownR, 0.277f);
        break;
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
