/*
 * Copies a wheel event's figures into plain fields, converting some units, and keeps a clone of
 * the event. The direction, compass and modifier queries read that clone rather than the fields,
 * so changing a field leaves their answers as they were.
 */
#include "MoreUI/Helpers/SwipeEvent.h"

#include "MoreUI/Helpers/WheelGesture.h"

namespace MoreUI {

// The clone is needed because an event delivered by Qt may be gone once its handler returns. An
// angle delta of 60 is stored as 0.5, and a timestamp of 2500 ms as 2.5.
SwipeEvent::SwipeEvent(const QWheelEvent &wheel)
    : event(wheel.clone())
    , phase(wheel.phase())
    , deltaX(wheel.angleDelta().x() / 120.0)
    , deltaY(wheel.angleDelta().y() / 120.0)
    , location(wheel.globalPosition())
    , timestamp(wheel.timestamp() / 1000.0)
    , mouseLocation(wheel.scenePosition())
    , scrollingDeltaX(WheelGesture::scrollingDelta(wheel).x())
    , scrollingDeltaY(WheelGesture::scrollingDelta(wheel).y())
{ }

SwipeEvent::SwipeDirection SwipeEvent::direction() const
{
    // Horizontal movement decides before the vertical is looked at, so (1, -40) gives left.
    const QPointF d = WheelGesture::scrollingDelta(*event);
    if (d.x() > 0)
        return SwipeDirection::left;
    if (d.x() < 0)
        return SwipeDirection::right;
    if (d.y() > 0)
        return SwipeDirection::up;
    if (d.y() < 0)
        return SwipeDirection::down;
    return SwipeDirection::none;
}

SwipeEvent::Compass SwipeEvent::compass() const
{
    const QPointF d = WheelGesture::scrollingDelta(*event);
    const double x = d.x();
    const double y = d.y();
    if (y == 0)
        return x < 0 ? Compass::west : x > 0 ? Compass::east : Compass::none;
    // y is not 0 from here on, so its sign alone settles north or south.
    if (x == 0)
        return y > 0 ? Compass::north : Compass::south;
    if (x > 0)
        return y > 0 ? Compass::northEast : Compass::southEast;
    return y > 0 ? Compass::northWest : Compass::southWest;
}

SwipeEvent::Modifier SwipeEvent::modifier() const
{
    // One modifier is reported even when several are held: Ctrl with Shift gives shift.
    const Qt::KeyboardModifiers held = event->modifiers();
    // As for key events: Ctrl is this platform's command key, Meta its control key.
    if (held & Qt::ShiftModifier)
        return Modifier::shift;
    if (held & Qt::MetaModifier)
        return Modifier::control;
    if (held & Qt::AltModifier)
        return Modifier::option;
    if (held & Qt::ControlModifier)
        return Modifier::command;
    return Modifier::none;
}

} // namespace MoreUI
