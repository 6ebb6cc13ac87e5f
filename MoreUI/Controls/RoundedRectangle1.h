#pragma once

#include <QPainterPath>
#include <QRectF>

namespace MoreUI {

// A rectangle whose four corners have radii of their own. The radii are
// taken as they are: radii past half a side make the arcs overlap.
struct RoundedRectangle1
{
    double topLeading = 0;
    double bottomLeading = 0;
    double bottomTrailing = 0;
    double topTrailing = 0;

    // The outline, clockwise on screen from the top edge.
    QPainterPath path(const QRectF &rect) const;
};

} // namespace MoreUI
