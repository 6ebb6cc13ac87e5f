/*
 * Describes a movement as a small value: the factories choose a curve, a spring or an immediate
 * change, and the modifiers return altered copies. progress() and totalDuration() read the same
 * delay, speed and length, so a change to how one treats them must be matched in the other.
 */
#include "MoreUI/Painting/Animation.h"

#include <algorithm>

namespace MoreUI {

Animation Animation::standard()
{
    return spring(0.5, 1.0);
}

Animation Animation::timingCurve(CubicBezier curve, double duration)
{
    Animation a;
    a.m_kind = Kind::curve;
    a.m_curve = curve;
    a.m_duration = duration;
    return a;
}

Animation Animation::easeInOut(double duration)
{
    return timingCurve(CubicBezier::easeInOut(), duration);
}

Animation Animation::easeIn(double duration)
{
    return timingCurve(CubicBezier::easeIn(), duration);
}

Animation Animation::easeOut(double duration)
{
    return timingCurve(CubicBezier::easeOut(), duration);
}

Animation Animation::linear(double duration)
{
    return timingCurve(CubicBezier::linear(), duration);
}

Animation Animation::spring(double response, double dampingFraction, double blendDuration)
{
    Animation a;
    a.m_kind = Kind::spring;
    a.m_spring = Spring { response, dampingFraction, blendDuration };
    a.m_settling = a.m_spring.settlingDuration();
    return a;
}

Animation Animation::none()
{
    return {};
}

Animation Animation::speed(double factor) const
{
    Animation a = *this;
    // Factors multiply, so speed(2).speed(3) plays six times as fast. Zero and negative factors
    // are ignored, which keeps the divisions in totalDuration() valid.
    a.m_speed = factor > 0 ? m_speed * factor : m_speed;
    return a;
}

Animation Animation::delay(double seconds) const
{
    Animation a = *this;
    // Replaces an earlier delay instead of adding to it; delay(0) removes it.
    a.m_delay = std::max(0.0, seconds);
    return a;
}

double Animation::progress(double elapsed) const
{
    // Speed does not shorten the delay: with a delay of 1 and a speed of 2, 1.5 seconds elapsed
    // give t = 1.
    const double t = (elapsed - m_delay) * m_speed;
    if (t <= 0)
        return m_kind == Kind::none && elapsed >= m_delay ? 1 : 0;
    switch (m_kind) {
    case Kind::none:
        return 1;
    case Kind::curve:
        return m_duration <= 0 ? 1 : m_curve.valueAt(t / m_duration);
    case Kind::spring:
        // Cutting off at the settling time makes the spring end on its target exactly.
        return t >= m_settling ? 1 : m_spring.value(t);
    }
    return 1;
}

double Animation::totalDuration() const
{
    switch (m_kind) {
    case Kind::none:
        return m_delay;
    case Kind::curve:
        return m_delay + std::max(0.0, m_duration) / m_speed;
    case Kind::spring:
        return m_delay + m_settling / m_speed;
    }
    return m_delay;
}

} // namespace MoreUI
