#pragma once

#include <QPointF>
#include <QWheelEvent>

#include <memory>

namespace MoreUI {

// One reported swipe: the wheel event that began the gesture and the figures
// copied from it. direction(), compass() and modifier() read the event itself.
class SwipeEvent
{
public:
    enum class SwipeDirection { none, up, down, left, right };
    enum class Modifier { none, shift, control, option, command };
    enum class Compass { none, north, south, west, east, northWest, southWest, northEast, southEast };

    explicit SwipeEvent(const QWheelEvent &event);

    std::shared_ptr<const QWheelEvent> event;
    Qt::ScrollPhase phase;
    // In wheel notches.
    double deltaX;
    double deltaY;
    // On the screen.
    QPointF location;
    // Seconds.
    double timestamp;
    // In the window.
    QPointF mouseLocation;
    // In logical pixels (WheelGesture::scrollingDelta).
    double scrollingDeltaX;
    double scrollingDeltaY;

    // Positive x counts as a swipe to the left, positive y as one up.
    SwipeDirection direction() const;
    // Positive x is east, positive y north.
    Compass compass() const;
    // Shift, then Control, then Alt (option), then Meta (command): the first held.
    Modifier modifier() const;
};

} // namespace MoreUI
