#pragma once

#include <QRect>

#include <optional>

namespace MoreUI {

// Where a context-menu panel of `size` goes, as its top-left corner in screen
// coordinates; `available` is the screen's available area (none: no screen,
// no clamping).

// The root panel: its top-left at the click, moved left and up to stay on
// screen, never past the screen's left edge.
QPoint rootMenuOrigin(const QPoint &click, const QSize &size, const std::optional<QRect> &available);

// A submenu beside its row (`rowFrame` in the parent panel's content,
// `parent` that content on screen): 6 points left of the row's right edge
// and 6 above its top, so its first row lines up with the row. Where the
// screen ends on the right it opens on the parent's left side instead; it
// is then clamped into the screen, its top edge last, so a submenu taller
// than the screen keeps its top on screen.
QPoint submenuOrigin(
    const QRect &parent, const QRectF &rowFrame, const QSize &size, const std::optional<QRect> &available);

} // namespace MoreUI
