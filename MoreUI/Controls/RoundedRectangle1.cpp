#include "MoreUI/Controls/RoundedRectangle1.h"

namespace MoreUI {

namespace {

// A quarter turn clockwise on screen round `centre`, from `startDegrees`
// measured counter-clockwise from +x, as Qt measures arcs.
void quarterArc(QPainterPath &path, const QPointF &centre, double radius, double startDegrees)
{
    path.arcTo(QRectF(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius), startDegrees, -90);
}

} // namespace

QPainterPath RoundedRectangle1::path(const QRectF &rect) const
{
    const double tl = topLeading, bl = bottomLeading, br = bottomTrailing, tr = topTrailing;
    QPainterPath path;
    path.moveTo(rect.left() + tl, rect.top());
    path.lineTo(rect.right() - tr, rect.top());
    quarterArc(path, { rect.right() - tr, rect.top() + tr }, tr, 90); // top to right
    path.lineTo(rect.right(), rect.bottom() - br);
    quarterArc(path, { rect.right() - br, rect.bottom() - br }, br, 0); // right to bottom
    path.lineTo(rect.left() + bl, rect.bottom());
    quarterArc(path, { rect.left() + bl, rect.bottom() - bl }, bl, -90); // bottom to left
    path.lineTo(rect.left(), rect.top() + tl);
    quarterArc(path, { rect.left() + tl, rect.top() + tl }, tl, 180); // left to top
    path.closeSubpath();
    return path;
}

} // namespace MoreUI
