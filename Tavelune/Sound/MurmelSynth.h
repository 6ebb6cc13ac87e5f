#pragma once

#include "Tavelune/Sound/MixTrack.h"
#include "Tavelune/Timer/Murmel.h"

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>

namespace Tavelune {

// The four ambient sounds made in real time: white, pink and brown noise and a
// binaural beat. Each gets one voice, made on first demand and kept for the life
// of the process in the mixer; a voice is a track like any looped file.
class MurmelSynth final
{
public:
    class Voice;

    // The program's synthesizer, on the program's mixer.
    static MurmelSynth &shared();

    explicit MurmelSynth(AmbientMixer &engine);

    // The voice of a synthesized sound, made on first demand; none for the
    // sounds that are looped files (or when the mixer has no free slot).
    std::shared_ptr<Voice> voice(Murmel murmel);
    // Retunes the binaural voice, if there is one; a voice made later reads the
    // stored setting.
    void setBeatHz(int hz);
    void startEngine();
    AmbientMixer &engine() { return m_engine; }

private:
    AmbientMixer &m_engine;
    std::mutex m_voicesLock; // never taken on the render path
    std::map<Murmel, std::shared_ptr<Voice>> m_voices;
};

// One synthesized sound. Control calls come from the main thread and write
// relaxed atomics; rendering runs on the audio thread and alone owns the
// generator and filter states, which go on across stop and play.
class MurmelSynth::Voice final : public MixTrack
{
public:
    enum class Kind { white, pink, brown, binaural };

    Voice(Kind kind, AmbientMixer &engine, double beatHz);

    Kind kind() const { return m_kind; }
    double beatHz() const { return m_beatHz.load(std::memory_order_relaxed); }
    void setBeatHz(double hz) { m_beatHz.store(hz, std::memory_order_relaxed); }

protected:
    void renderSound(float *left, float *right, int frames, GainGlide::Cursor &gain) noexcept override;

private:
    // 32-bit xorshift.
    struct Noise
    {
        std::uint32_t seed;
        float next()
        {
            seed ^= seed << 13;
            seed ^= seed >> 17;
            seed ^= seed << 5;
            return float(std::int32_t(seed)) / 2147483648.0f;
        }
    };
    struct Pink
    {
        float b0, b1, b2, b3, b4, b5, b6;
        float next(float w);
    };
    struct Brown
    {
        float last;
        float next(float w)
        {
            last = (last + 0.02f * w) / 1.02f;
            return last;
        }
    };
    struct Tone
    {
        double phase;
        float next(double increment);
    };

    const Kind m_kind;
    std::atomic<double> m_beatHz;
    Noise m_rngL { 0x9E3779B9u };
    Noise m_rngR { 0x7F4A7C15u };
    Pink m_pinkL {};
    Pink m_pinkR {};
    Brown m_brownL {};
    Brown m_brownR {};
    Tone m_toneL {};
    Tone m_toneR {};
};

} // namespace Tavelune
