#pragma once

#include <QElapsedTimer>

namespace MoreUI {

// The time animations are computed from, in seconds on a monotonic scale.
// Views take the system clock; tests hand in a clock they move by hand.
class AnimationClock
{
public:
    virtual ~AnimationClock() = default;
    virtual double now() const = 0;

    static const AnimationClock &system();
};

// A clock that only moves when told to.
class ManualAnimationClock final : public AnimationClock
{
public:
    double now() const override { return m_now; }
    void advance(double seconds) { m_now += seconds; }

private:
    double m_now = 0;
};

} // namespace MoreUI
