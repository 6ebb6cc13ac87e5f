#include "MoreUI/Helpers/WheelGesture.h"

#include <QWheelEvent>

#include <utility>

namespace MoreUI {

WheelGesture::WheelGesture(const AnimationClock &clock)
    : m_clock(&clock)
{ }

WheelGesture::Step WheelGesture::step(const QWheelEvent &event)
{
    return step(event.phase());
}

WheelGesture::Step WheelGesture::step(Qt::ScrollPhase phase)
{
    const bool wasActive = isActive();
    m_lastEventAt = m_clock->now();
    m_phased = phase != Qt::NoScrollPhase;
    switch (phase) {
    case Qt::ScrollBegin:
        m_active = true;
        return Step::began;
    case Qt::ScrollUpdate:
        // A phased gesture lasts until its end phase, however long the fingers rest.
        return std::exchange(m_active, true) ? Step::moved : Step::began;
    case Qt::ScrollMomentum:
        m_active = true;
        return Step::momentum;
    case Qt::ScrollEnd:
        m_active = false;
        return Step::ended;
    case Qt::NoScrollPhase:
        break;
    }
    m_active = true;
    return wasActive ? Step::moved : Step::began;
}

bool WheelGesture::isActive() const
{
    return m_active && (m_phased || m_clock->now() - m_lastEventAt <= quietSeconds);
}

QPointF WheelGesture::scrollingDelta(const QWheelEvent &event)
{
    if (!event.pixelDelta().isNull())
        return event.pixelDelta();
    // 120 units are one notch of 15 degrees; a notch scrolls three lines of 20 pixels.
    return QPointF(event.angleDelta()) / 2.0;
}

} // namespace MoreUI
