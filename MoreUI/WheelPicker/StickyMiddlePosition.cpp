/*
 * Snaps a proposed scroll rectangle to the nearest whole row, shifting its top by the rounding
 * remainder.
 */
#include "MoreUI/WheelPicker/StickyMiddlePosition.h"

#include <cmath>

namespace MoreUI {

QRectF StickyMiddlePosition::updateTarget(
    QRectF target, std::optional<QPointF> anchor, QSizeF container) const
{
    double offset = 0;
    if (!anchor || anchor->y() == 0)
        offset = container.height() * 0.5 - itemHeight * 0.5;
    const double pitch = itemHeight + spacing;
    // With 40-high rows, padding 120 and a 280-high container, top 50 gives 1.25 and moves to 40.
    const double raw = (offset + target.top() - verticalPadding) / pitch;
    const double n = std::round(raw); // halves away from zero
    target.moveTop(target.top() + (n - raw) * pitch);
    return target;
}

} // namespace MoreUI
