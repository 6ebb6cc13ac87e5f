#pragma once

#include "MoreUI/Painting/RepeatingPulse.h"

#include <QGraphicsEffect>

namespace MoreUI {

// A soft glow made from the view itself: a blurred copy drawn behind it that
// pulses without end between full opacity at the full blur radius and 0.7
// opacity at 0.7 of it, each way taking `duration` seconds on a curve picked
// at random (ease-in, ease-in-out, ease-out or linear).
class GlowEffect final : public QGraphicsEffect
{
    Q_OBJECT
public:
    GlowEffect(double radius, double duration, QObject *parent = nullptr,
        const AnimationClock &clock = AnimationClock::system());

    // 0 at the full glow, 1 at the faint end of the pulse.
    double phase() const { return m_pulse.value(); }
    QRectF boundingRectFor(const QRectF &rect) const override;

protected:
    void draw(QPainter *painter) override;

private:
    double m_radius;
    RepeatingPulse m_pulse;
};

// Sets the glow on the view and starts it; returns the view.
QWidget *glowVibro(QWidget *view, double radius, double duration);

} // namespace MoreUI
