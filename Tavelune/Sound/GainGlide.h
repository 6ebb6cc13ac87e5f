#pragma once

#include <atomic>

namespace Tavelune {

// A gain that moves to its target in equal steps, one per frame at 44100 frames
// a second. Control threads set the target and the step; the audio thread takes
// a Cursor for one render call, moves it frame by frame and puts the gain back
// at the end. The fields are relaxed atomics: a value set during a render call
// takes effect from the next one.
class GainGlide
{
public:
    static constexpr float framesPerSecond = 44100.0f;
    // The glide of a plain volume change: 10 ms.
    static constexpr float volumeGlideFrames = 441.0f;

    struct Cursor
    {
        float gain;
        float target;
        float step;

        float next()
        {
            if (gain != target) {
                const float difference = target - gain;
                if ((difference < 0 ? -difference : difference) > step)
                    gain += difference > 0 ? step : -step;
                else
                    gain = target;
            }
            return gain;
        }
    };

    float gain() const { return m_gain.load(std::memory_order_relaxed); }
    float target() const { return m_target.load(std::memory_order_relaxed); }

    // Glides to `value`, clamped to 0...1, within 441 frames.
    void setTarget(float value);
    // Glides to `value`, clamped to 0...1, over `fadeSeconds`; at once when that
    // is no frame at all.
    void setTarget(float value, double fadeSeconds);
    // Silent at once: gain, target and step 0.
    void reset();

    Cursor begin() const
    {
        return { m_gain.load(std::memory_order_relaxed), m_target.load(std::memory_order_relaxed),
            m_step.load(std::memory_order_relaxed) };
    }
    void end(const Cursor &cursor) { m_gain.store(cursor.gain, std::memory_order_relaxed); }

private:
    void glide(float value, float frames);

    std::atomic<float> m_gain { 0 };
    std::atomic<float> m_target { 0 };
    std::atomic<float> m_step { 0 };
};

} // namespace Tavelune
