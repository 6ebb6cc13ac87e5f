#pragma once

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
// screen's available area lacks room there and the opposite side has it, the
// popover flips; then it is clamped into `available`. Without an edge it goes
// below the anchor, or above when only there it fits.
PopoverPlacement placePopover(
    const QRect &anchor, const QSize &bubble, std::optional<Qt::Edge> arrowEdge, const QRect &available);

} // namespace MoreUI
