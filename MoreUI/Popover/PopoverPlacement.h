#pragma once

#include <QPainterPath>
#include <QRect>

#include <optional>

namespace MoreUI {

// Where an anchored popover goes. The arrow edge is the popover's side that
// points at the anchor: an arrow on the top edge puts the popover below.
struct PopoverPlacement
{
    QRect frame; // the window, arrow included, in screen coordinates
    Qt::Edge arrowEdge; // after flipping
    int arrowCenter = 0; // along the arrow edge, from the frame's left or top
};

// The popover's bubble (`bubble`, arrow excluded) beside `anchor` on the side
// the arrow edge asks for, centred on the anchor across that side. When the
// screen's available area lacks room there, the popover goes to the opposite
// side if that has room, else beside the anchor across the other axis (the
// first side with room: below or right of it first); where no side has room
// it stays on the asked side. Then it is clamped into `available`. Without an
// edge it goes below the anchor, or above when only there it fits.
PopoverPlacement placePopover(
    const QRect &anchor, const QSize &bubble, std::optional<Qt::Edge> arrowEdge, const QRect &available);

// The bubble's part of a popover window of `size`: all of it but the arrow's room on `arrowEdge`.
QRect popoverBubbleRect(const QSize &size, Qt::Edge arrowEdge);

// The popover's shape in `frame` (the window's rectangle in its own
// coordinates): the bubble with corners of `cornerRadius` and the arrow on
// the placement's edge, pointing out of the bubble at its arrow centre.
QPainterPath popoverOutline(const QRectF &frame, const PopoverPlacement &placement, qreal cornerRadius);

} // namespace MoreUI
