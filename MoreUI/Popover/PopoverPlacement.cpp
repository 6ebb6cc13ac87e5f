#include "MoreUI/Popover/PopoverPlacement.h"

#include "MoreUI/Popover/PopoverWindow.h"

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

int clampedStart(int start, int length, int areaStart, int areaLength)
{
    return std::max(areaStart, std::min(start, areaStart + areaLength - length));
}

} // namespace

PopoverPlacement placePopover(
    const QRect &anchor, const QSize &bubble, std::optional<Qt::Edge> arrowEdge, const QRect &available)
{
    Qt::Edge edge = arrowEdge.value_or(Qt::TopEdge);
    const bool vertical = edge == Qt::TopEdge || edge == Qt::BottomEdge;
    const int depth = (vertical ? bubble.height() : bubble.width()) + PopoverWindow::arrowLength;
    if (roomFor(edge, anchor, available) < depth && roomFor(oppositeEdge(edge), anchor, available) >= depth)
        edge = oppositeEdge(edge);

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
    origin.setX(clampedStart(origin.x(), size.width(), available.x(), available.width()));
    origin.setY(clampedStart(origin.y(), size.height(), available.y(), available.height()));

    // The arrow keeps pointing at the anchor, but never leaves the straight
    // part of its edge.
    const int reach = vertical ? size.width() : size.height();
    const int wanted = vertical ? centre.x() - origin.x() : centre.y() - origin.y();
    const int margin = PopoverWindow::cornerRadius + PopoverWindow::arrowLength;
    const int arrow = reach < 2 * margin ? reach / 2 : std::clamp(wanted, margin, reach - margin);
    return { QRect(origin, size), edge, arrow };
}

} // namespace MoreUI
