#pragma once

#include "MoreUI/Painting/AnimationClock.h"

#include <QPointF>
#include <Qt>

class QWheelEvent;

namespace MoreUI {

// Cuts a stream of wheel events into gestures. Where the platform reports
// scroll phases (Wayland, touchpads) they are taken as they come. Events
// without a phase (every event on X11) are grouped by time, the way browsers
// latch wheel transactions: the first event after `quietSeconds` without one
// begins a gesture, and a gesture ends `quietSeconds` after its last event.
class WheelGesture
{
public:
    enum class Step {
        began, // the first event of a gesture; it carries movement too
        moved,
        momentum, // the platform's coasting after the fingers left
        ended, // the platform ended the gesture (no movement)
    };

    static constexpr double quietSeconds = 0.15;

    explicit WheelGesture(const AnimationClock &clock = AnimationClock::system());

    Step step(Qt::ScrollPhase phase);
    Step step(const QWheelEvent &event);

    // A gesture is under way: begun and not yet ended by its end phase or,
    // without phases, by `quietSeconds` of quiet.
    bool isActive() const;

    // The event's movement in logical pixels: the pixel delta where the device
    // gives one, else three 20-pixel lines per wheel notch.
    static QPointF scrollingDelta(const QWheelEvent &event);

private:
    const AnimationClock *m_clock;
    bool m_active = false;
    bool m_phased = false; // the last event carried a phase
    double m_lastEventAt = 0;
};

} // namespace MoreUI
