#pragma once

#include <QMarginsF>
#include <QRectF>
#include <QSizeF>

namespace Tavelune {

// Pins a view of a given size inside an area: each non-zero inset pins it to
// that edge at that distance (a negative one pushes it past the edge); with
// both insets of an axis non-zero it is centred between them, with both zero
// centred in the whole area.
struct AnchorLocation
{
    QMarginsF edgeInsects; // left = leading, right = trailing

    QRectF place(const QRectF &area, const QSizeF &content) const;
};

} // namespace Tavelune
