/*
 * Moves a soft-edged ellipse between random places, in coordinates where 1 is the full width or
 * height. animate() stores the new target in m_model and the place it left in m_motion;
 * presentation() blends the two for a given time, and painting uses that blend. Nothing advances
 * by itself, so all callers must pass times from one clock.
 */
#include "MoreUI/Backgrounds/BlobLayer.h"

#include <QPainter>
#include <QRadialGradient>
#include <QRandomGenerator>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace MoreUI {

namespace {

// The spring of a move at `speed`: mass 10 / speed, stiffness 100, damping 50.
Spring blobSpring(double speed)
{
    constexpr double stiffness = 100;
    constexpr double damping = 50;
    // Needs a positive speed, which animate() ensures. Speed 1 gives mass 10, a period of about
    // 1.99 s and a damping ratio of about 0.79.
    const double mass = 10 / speed;
    const double naturalFrequency = std::sqrt(stiffness / mass);
    return { 2 * std::numbers::pi / naturalFrequency, damping / (2 * std::sqrt(stiffness * mass)) };
}

double uniformIn(QRandomGenerator &random, double from, double to)
{
    return from + random.generateDouble() * (to - from);
}

QPointF randomPosition(QRandomGenerator &random)
{
    const double x = uniformIn(random, 0, 1);
    return { x, uniformIn(random, 0, 1) };
}

QPointF randomSize(QRandomGenerator &random)
{
    const double width = uniformIn(random, 0.15, 0.25);
    // The height is drawn relative to the width: a width of 0.2 allows 0.05 to 0.35.
    return { width, width * uniformIn(random, 0.25, 1.75) };
}

QPointF lerp(const QPointF &from, const QPointF &to, double f)
{
    return from + (to - from) * f;
}

} // namespace

BlobLayer::BlobLayer(const QColor &color, QRandomGenerator &random)
{
    setColor(color);
    m_model.startPoint = randomPosition(random);
    m_model.endPoint = m_model.startPoint + randomSize(random);
}

void BlobLayer::setColor(const QColor &color)
{
    m_color = color;
    // Fades to the same colour at alpha 0, so the rim keeps its hue.
    QColor clear = color;
    clear.setAlpha(0);
    QRadialGradient gradient(QPointF(0, 0), 1);
    gradient.setColorAt(0, color);
    gradient.setColorAt(0.9, color);
    gradient.setColorAt(1, clear);
    m_brush = QBrush(gradient);
}

void BlobLayer::animate(double speed, double now, QRandomGenerator &random)
{
    if (speed <= 0)
        return;
    // Must be read before m_model changes; a move begun during another then starts from where the
    // blob is shown, without a jump.
    const Placement from = presentation(now);
    const QPointF position = randomPosition(random);
    const QPointF size = randomSize(random);
    m_model.startPoint = position;
    m_model.endPoint = position + size;
    m_model.opacity = uniformIn(random, 0.5, 1.0);
    // Higher speeds shorten the move: speed 2 lasts 0.5 s.
    m_motion = Motion { from, now, 1 / speed, blobSpring(speed) };
}

BlobLayer::Placement BlobLayer::presentation(double now) const
{
    if (!m_motion)
        return m_model;
    // A move that has run its duration stays where it got to, even when the
    // spring had not quite settled.
    const double f = m_motion->spring.value(std::clamp(now - m_motion->begin, 0.0, m_motion->duration));
    const Placement &from = m_motion->from;
    return { lerp(from.startPoint, m_model.startPoint, f), lerp(from.endPoint, m_model.endPoint, f),
        from.opacity + (m_model.opacity - from.opacity) * f };
}

bool BlobLayer::isMoving(double now) const
{
    // m_motion stays set after a move ends, so the time decides.
    return m_motion && now < m_motion->begin + m_motion->duration;
}

void BlobLayer::paint(QPainter &painter, const QTransform &base, const QSizeF &size, double now) const
{
    const Placement shown = presentation(now);
    // The start point is the centre, and its distance to the end point gives the radii.
    const QPointF centre(shown.startPoint.x() * size.width(), shown.startPoint.y() * size.height());
    const double rx = std::abs(shown.endPoint.x() - shown.startPoint.x()) * size.width();
    const double ry = std::abs(shown.endPoint.y() - shown.startPoint.y()) * size.height();
    if (rx <= 0 || ry <= 0)
        return;
    // Stretches the unit circle to the radii and moves it to the centre before base applies.
    painter.setTransform(QTransform(rx, 0, 0, ry, centre.x(), centre.y()) * base);
    painter.setOpacity(shown.opacity);
    // The gradient is clear from the rim outwards, so its square is the blob.
    painter.fillRect(QRectF(-1, -1, 2, 2), m_brush);
}

} // namespace MoreUI
