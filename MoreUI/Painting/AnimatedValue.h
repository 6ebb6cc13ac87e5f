#pragma once

#include "MoreUI/Painting/Animation.h"
#include "MoreUI/Painting/AnimationClock.h"

#include <QObject>
#include <QTimer>

#include <vector>

namespace MoreUI {

// One number a view draws from, moving towards its targets over time. The
// value is computed from the clock whenever it is read, so frames may come
// at any rate; changed() fires about sixty times a second while it moves.
// A new target starts from the value shown at its start; a delayed target
// already scheduled still comes when its time does. When the owning widget
// has animations switched off, every target is taken at once.
class AnimatedValue final : public QObject
{
    Q_OBJECT
public:
    AnimatedValue(double initial, QObject *owner, const AnimationClock &clock = AnimationClock::system());

    double value() const;
    // The value it will rest at once every scheduled target has been reached.
    double target() const;
    bool isAnimating() const;

    void animateTo(double target, const Animation &animation);
    void setValue(double value);
    void setClock(const AnimationClock &clock) { m_clock = &clock; }

signals:
    void changed();

private:
    struct Segment
    {
        double start = 0;
        double from = 0;
        double to = 0;
        Animation animation;
    };

    double valueAt(double time) const;
    void prune(double now);
    void frame();

    const AnimationClock *m_clock;
    double m_base;
    std::vector<Segment> m_segments; // by start time, delays folded into `start`
    QTimer m_frames;
};

} // namespace MoreUI
