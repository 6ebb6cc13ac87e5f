/*
 * Works out where a popover goes and what outline it has. placePopover() picks a side with room,
 * sets the frame against the anchor, shifts it into the available area and places the arrow last,
 * because the shift can move the frame's middle away from the anchor's. The frame includes the
 * strip the arrow takes up; popoverBubbleRect() takes that strip off again, and popoverOutline()
 * joins bubble and arrow into one path.
 */
#include "MoreUI/Popover/PopoverPlacement.h"

#include "MoreUI/Popover/PopoverWindow.h"

#include <QPolygonF>

#include <algorithm>

namespace MoreUI {

namespace {

Qt::Edge oppositeEdge(Qt::Edge edge)
{
    switch (edge) {
    case Qt::TopEdge:
        return Qt::BottomEdge;
    case Qt::BottomEdge:
        return Qt::TopEdge;
    case Qt::LeftEdge:
        return Qt::RightEdge;
    case Qt::RightEdge:
        return Qt::LeftEdge;
    }
    return Qt::TopEdge;
}

// The room beside the anchor on the side that an arrow on `edge` opens to.
int roomFor(Qt::Edge edge, const QRect &anchor, const QRect &available)
{
    switch (edge) {
    case Qt::TopEdge:
        // Adds y and height because QRect::bottom() is one pixel less than that sum. An anchor at
        // y 100, 20 high, in an area from 0 to 600 leaves 480.
        return available.y() + available.height() - (anchor.y() + anchor.height());
    case Qt::BottomEdge:
        return anchor.y() - available.y();
    case Qt::LeftEdge:
        return available.x() + available.width() - (anchor.x() + anchor.width());
    case Qt::RightEdge:
        return anchor.x() - available.x();
    }
    return 0;
}

bool isVertical(Qt::Edge edge)
{
    return edge == Qt::TopEdge || edge == Qt::BottomEdge;
}

int clampedStart(int start, int length, int areaStart, int areaLength)
{
    // The start of the area wins when the length does not fit: 500 in an area from 0 to 400 gives
    // at most -100, then 0, and the excess hangs over the far end.
    return std::max(areaStart, std::min(start, areaStart + areaLength - length));
}

} // namespace

PopoverPlacement placePopover(
    const QRect &anchor, const QSize &bubble, std::optional<Qt::Edge> arrowEdge, const QRect &available)
{
    const auto depthFor = [&](Qt::Edge e) {
        // The extent away from the anchor: the bubble's own plus the arrow.
        return (isVertical(e) ? bubble.height() : bubble.width()) + PopoverWindow::arrowLength;
    };
    const auto fits = [&](Qt::Edge e) { return roomFor(e, anchor, available) >= depthFor(e); };
    Qt::Edge edge = arrowEdge.value_or(Qt::TopEdge);
    if (!fits(edge)) {
        // An arrow on the top edge puts the popover below the anchor, on the left edge right of it.
        const Qt::Edge across[2] = { isVertical(edge) ? Qt::LeftEdge : Qt::TopEdge,
            isVertical(edge) ? Qt::RightEdge : Qt::BottomEdge };
        // The opposite side comes first, so the popover stays on the same axis if it can. If no
        // side fits, the wanted edge is kept and the shift below may lay the frame over the
        // anchor.
        for (const Qt::Edge candidate : { oppositeEdge(edge), across[0], across[1] }) {
            if (fits(candidate)) {
                edge = candidate;
                break;
            }
        }
    }
    const bool vertical = isVertical(edge);
    const int depth = depthFor(edge);

    // The arrow lengthens the frame in one direction only; across it the frame is as wide or high
    // as the bubble.
    const QSize size = vertical ? QSize(bubble.width(), depth) : QSize(depth, bubble.height());
    const QPoint centre(anchor.x() + anchor.width() / 2, anchor.y() + anchor.height() / 2);
    QPoint origin;
    switch (edge) {
    case Qt::TopEdge:
        origin = QPoint(centre.x() - size.width() / 2, anchor.y() + anchor.height());
        break;
    case Qt::BottomEdge:
        origin = QPoint(centre.x() - size.width() / 2, anchor.y() - size.height());
        break;
    case Qt::LeftEdge:
        origin = QPoint(anchor.x() + anchor.width(), centre.y() - size.height() / 2);
        break;
    case Qt::RightEdge:
        origin = QPoint(anchor.x() - size.width(), centre.y() - size.height() / 2);
        break;
    }
    // Even on a side with room the frame can stick out crosswise: 200 wide and centred on x 20 it
    // would start at -80, and is moved to 0.
    origin.setX(clampedStart(origin.x(), size.width(), available.x(), available.width()));
    origin.setY(clampedStart(origin.y(), size.height(), available.y(), available.height()));

    // The arrow keeps pointing at the anchor, but never leaves the straight
    // part of its edge.
    const int reach = vertical ? size.width() : size.height();
    // Measured from the shifted frame, so in that example the arrow is wanted at 20, not at the
    // middle, 100.
    const int wanted = vertical ? centre.x() - origin.x() : centre.y() - origin.y();
    const int margin = PopoverWindow::cornerRadius + PopoverWindow::arrowLength;
    // If the margin were 24, the wanted 20 would become 24. A frame too short for two margins gets
    // its arrow in the middle, which also keeps std::clamp from a lower bound above its upper one.
    const int arrow = reach < 2 * margin ? reach / 2 : std::clamp(wanted, margin, reach - margin);
    return { QRect(origin, size), edge, arrow };
}

QRect popoverBubbleRect(const QSize &size, Qt::Edge arrowEdge)
{
    const int a = PopoverWindow::arrowLength;
    QRect bubble(QPoint(0, 0), size);
    switch (arrowEdge) {
    case Qt::TopEdge:
        // Moves the top edge alone, so the bubble gets shorter and its bottom stays in place; the
        // left edge works the same way.
        bubble.setTop(a);
        break;
    case Qt::BottomEdge:
        bubble.setHeight(size.height() - a);
        break;
    case Qt::LeftEdge:
        bubble.setLeft(a);
        break;
    case Qt::RightEdge:
        bubble.setWidth(size.width() - a);
        break;
    }
    return bubble;
}

QPainterPath popoverOutline(const QRectF &frame, const PopoverPlacement &placement, qreal cornerRadius)
{
    QRectF body = frame;
    const qreal a = PopoverWindow::arrowLength;
    // The arrow's centre counts from the frame's left or top: 50 in a frame starting at 10 puts
    // the tip at 60.
    const qreal across
        = (isVertical(placement.arrowEdge) ? frame.left() : frame.top()) + placement.arrowCenter;
    // The arrow's base reaches a pixel into the bubble, so the two join without a seam.
    QPolygonF arrow;
    switch (placement.arrowEdge) {
    case Qt::TopEdge:
        body.setTop(frame.top() + a);
        // The tip touches the frame's edge, and the base spreads `a` to either side of it.
        arrow << QPointF(across - a, body.top() + 1) << QPointF(across, frame.top())
              << QPointF(across + a, body.top() + 1);
        break;
    case Qt::BottomEdge:
        body.setBottom(frame.bottom() - a);
        arrow << QPointF(across - a, body.bottom() - 1) << QPointF(across, frame.bottom())
              << QPointF(across + a, body.bottom() - 1);
        break;
    case Qt::LeftEdge:
        body.setLeft(frame.left() + a);
        arrow << QPointF(body.left() + 1, across - a) << QPointF(frame.left(), across)
              << QPointF(body.left() + 1, across + a);
        break;
    case Qt::RightEdge:
        body.setRight(frame.right() - a);
        arrow << QPointF(body.right() - 1, across - a) << QPointF(frame.right(), across)
              << QPointF(body.right() - 1, across + a);
        break;
    }
    QPainterPath path;
    path.addRoundedRect(body, cornerRadius, cornerRadius);
    QPainterPath tip;
    tip.addPolygon(arrow);
    tip.closeSubpath();
    // United into one outline, so a stroke along it does not cross the arrow's base.
    return path.united(tip);
}

} // namespace MoreUI
