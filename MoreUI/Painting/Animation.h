#pragma once

#include "MoreUI/Painting/CubicBezier.h"
#include "MoreUI/Painting/Spring.h"

namespace MoreUI {

// How a value moves from where it is to a new target: a timing curve over a
// duration, or a spring, optionally delayed and played faster or slower.
class Animation
{
public:
    // The animation used wherever none is named: a critically damped spring
    // with a response of half a second.
    static Animation standard();
    static Animation timingCurve(CubicBezier curve, double duration);
    static Animation easeInOut(double duration);
    static Animation easeIn(double duration);
    static Animation easeOut(double duration);
    static Animation linear(double duration);
    static Animation spring(double response, double dampingFraction, double blendDuration = 0);
    // Applies the change at once.
    static Animation none();

    Animation speed(double factor) const;
    Animation delay(double seconds) const;

    // Progress from 0 at the start to 1 at the end, `elapsed` seconds after
    // the animation was started (its delay included). A spring may overshoot.
    double progress(double elapsed) const;
    // Seconds from the start (delay included) until the value rests at its target.
    double totalDuration() const;
    double startDelay() const { return m_delay; }
    bool isNone() const { return m_kind == Kind::none; }

private:
    enum class Kind { none, curve, spring };

    Kind m_kind = Kind::none;
    CubicBezier m_curve;
    Spring m_spring;
    double m_settling = 0; // the spring's settling duration, which takes a search to find
    double m_duration = 0;
    double m_speed = 1;
    double m_delay = 0;
};

} // namespace MoreUI
