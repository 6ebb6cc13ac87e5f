#pragma once

#include "MoreUI/Painting/Animation.h"
#include "MoreUI/Painting/AnimationClock.h"

#include <QObject>
#include <QTimer>

namespace MoreUI {

// A value swinging between two ends for as long as it runs: from `rest` to
// `far` on the ease-in-out curve over `halfPeriod` seconds, back again, and so
// on without end. It is computed from the clock whenever it is read, so frames
// may come at any rate; changed() fires about sixty times a second while it
// runs. Stopped, or inside a widget with animations switched off, it reads `rest`.
class RepeatingPulse final : public QObject
{
    Q_OBJECT
public:
    RepeatingPulse(double rest, double far, double halfPeriod, QObject *owner,
        const AnimationClock &clock = AnimationClock::system());

    // Starts swinging `delay` seconds from now, from `rest`; a running pulse starts over.
    void start(double delay = 0);
    void stop();
    // The curve of each swing (ease-in-out unless set).
    void setCurve(const CubicBezier &curve) { m_curve = Animation::timingCurve(curve, m_halfPeriod); }
    bool isRunning() const { return m_running; }
    double value() const;
    void setClock(const AnimationClock &clock) { m_clock = &clock; }

signals:
    void changed();

private:
    const AnimationClock *m_clock;
    double m_rest;
    double m_far;
    Animation m_curve;
    double m_halfPeriod;
    double m_start = 0;
    bool m_running = false;
    QTimer m_frames;
};

} // namespace MoreUI
