/*
 * Watches a track's resize and mouse events and turns the pointer's x into a value, passed on
 * through the setter. The events themselves are never consumed, so the track still handles them.
 */
#include "Tavelune/Sound/ClickToSeekModifier.h"

#include <QMouseEvent>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace Tavelune {

ClickToSeekModifier::ClickToSeekModifier(
    QWidget *track, Getter value, Setter setValue, float step, float lower, float upper)
    : QObject(track)
    , m_track(track)
    , m_value(std::move(value))
    , m_setValue(std::move(setValue))
    , m_step(step)
    , m_lower(lower)
    , m_upper(upper)
{
    track->installEventFilter(this);
}

void ClickToSeekModifier::seek(double x)
{
    if (!(m_trackWidth > 0))
        return;
    const double fraction = std::clamp(x / m_trackWidth, 0.0, 1.0);
    float result = m_lower + (m_upper - m_lower) * float(fraction);
    // Steps count from zero, not from the lower bound. With bounds 0.1 to 1 and step 0.25, the
    // left edge gives 0.1, rounds to 0 and is lifted back to 0.1 below.
    if (m_step > 0)
        result = m_step * std::round(result / m_step);
    if (!(result > m_lower))
        result = m_lower;
    if (result > m_upper)
        result = m_upper;
    if (m_value() != result)
        m_setValue(result);
}

bool ClickToSeekModifier::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_track)
        return false;
    switch (event->type()) {
    case QEvent::Resize:
        m_trackWidth = static_cast<QResizeEvent *>(event)->size().width();
        break;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseMove: {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        // A move event names no button of its own, so the held buttons are checked; a release no
        // longer lists its button as held.
        const bool left = event->type() == QEvent::MouseMove ? bool(mouse->buttons() & Qt::LeftButton)
                                                             : mouse->button() == Qt::LeftButton;
        if (left && m_track->isEnabled())
            seek(mouse->position().x());
        break;
    }
    default:
        break;
    }
    return false;
}

} // namespace Tavelune
