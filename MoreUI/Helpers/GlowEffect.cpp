/*
 * Draws a widget over a blurred copy of itself whose strength follows a repeating pulse. The
 * constructor picks a curve and starts the pulse; each change asks for a repaint, and draw() reads
 * the pulse afresh.
 */
#include "MoreUI/Helpers/GlowEffect.h"

#include "MoreUI/Painting/Blur.h"

#include <QPainter>
#include <QRandomGenerator>
#include <QWidget>

#include <array>

namespace MoreUI {

GlowEffect::GlowEffect(double radius, double duration, QObject *parent, const AnimationClock &clock)
    : QGraphicsEffect(parent)
    , m_radius(radius)
    , m_pulse(0, 1, duration, this, clock)
{
    static constexpr std::array curves { CubicBezier::easeIn(), CubicBezier::easeInOut(),
        CubicBezier::easeOut(), CubicBezier::linear() };
    m_pulse.setCurve(curves[QRandomGenerator::system()->bounded(int(curves.size()))]);
    connect(&m_pulse, &RepeatingPulse::changed, this, [this] { update(); });
    m_pulse.start();
}

QRectF GlowEffect::boundingRectFor(const QRectF &rect) const
{
    // Room for the blur to spread past the view.
    const double reach = 3 * m_radius;
    // A radius of 8 adds 24 on each side.
    return rect.adjusted(-reach, -reach, reach, reach);
}

void GlowEffect::draw(QPainter *painter)
{
    QPoint origin;
    const QPixmap source
        = sourcePixmap(Qt::LogicalCoordinates, &origin, QGraphicsEffect::PadToEffectiveBoundingRect);
    if (source.isNull())
        return;
    const double phase = m_pulse.value();
    // Halfway, at phase 0.5, this is 0.85: a radius of 20 blurs at 17, or 34 pixels when the
    // device pixel ratio is 2, since the image is in device pixels.
    const double scale = 1 - 0.3 * phase;
    const QImage glow = blurred(source.toImage(), m_radius * scale * source.devicePixelRatio());
    painter->save();
    painter->setOpacity(painter->opacity() * scale);
    painter->drawImage(origin, glow);
    painter->restore();
    painter->drawPixmap(origin, source);
}

QWidget *glowVibro(QWidget *view, double radius, double duration)
{
    // The widget takes ownership of the effect and deletes one set before.
    view->setGraphicsEffect(new GlowEffect(radius, duration));
    return view;
}

} // namespace MoreUI
