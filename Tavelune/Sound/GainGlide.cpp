/*
 * Turns a volume and a duration into a target and a per-frame step, which the cursor then walks.
 */
#include "Tavelune/Sound/GainGlide.h"

namespace Tavelune {

namespace {

// 0 or less (and NaN) is 0, above 1 is 1.
float clampedVolume(float value)
{
    return value > 0 ? (value > 1 ? 1.0f : value) : 0.0f;
}

} // namespace

void GainGlide::setTarget(float value)
{
    glide(clampedVolume(value), volumeGlideFrames);
}

void GainGlide::setTarget(float value, double fadeSeconds)
{
    glide(clampedVolume(value), float(fadeSeconds * double(framesPerSecond)));
}

void GainGlide::reset()
{
    m_gain.store(0, std::memory_order_relaxed);
    m_target.store(0, std::memory_order_relaxed);
    m_step.store(0, std::memory_order_relaxed);
}

void GainGlide::glide(float value, float frames)
{
    // Measured from the present gain, so a target set halfway through a glide starts where the
    // gain is now.
    const float difference = value - m_gain.load(std::memory_order_relaxed);
    const float distance = difference < 0 ? -difference : difference;
    m_target.store(value, std::memory_order_relaxed);
    // From 0 to 1 in 441 frames the step is 1/441; with no frames it is the whole distance, and
    // the cursor lands on the target at its first frame.
    m_step.store(frames > 0 ? distance / frames : distance, std::memory_order_relaxed);
}

} // namespace Tavelune
