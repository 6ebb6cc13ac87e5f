/*
 * Computes panel positions in screen coordinates from plain rectangles, without touching any
 * widget. Both functions start from the wanted corner and then correct it against the available
 * area, one edge at a time.
 */
#include "MoreUI/ContextMenu/ContextMenuCustPlacement.h"

#include <cmath>

namespace MoreUI {

namespace {

constexpr int submenuOverlap = 6;

// One past the last pixel, unlike QRect::right(): x 0 and width 1920 give 1920, not 1919.
int rightOf(const QRect &r)
{
    return r.x() + r.width();
}

int bottomOf(const QRect &r)
{
    return r.y() + r.height();
}

} // namespace

QPoint rootMenuOrigin(const QPoint &click, const QSize &size, const std::optional<QRect> &available)
{
    QPoint origin = click;
    if (!available)
        return origin;
    // With a right edge of 1920, a 160-wide menu clicked at 1900 moves to 1760; one that ends
    // exactly at 1920 stays.
    if (rightOf(*available) < origin.x() + size.width())
        origin.setX(rightOf(*available) - size.width());
    if (origin.x() < available->x())
        origin.setX(available->x());
    if (origin.y() + size.height() > bottomOf(*available))
        origin.setY(bottomOf(*available) - size.height());
    return origin;
}

QPoint submenuOrigin(
    const QRect &parent, const QRectF &rowFrame, const QSize &size, const std::optional<QRect> &available)
{
    QPoint origin(parent.x() + int(std::lround(rowFrame.right())) - submenuOverlap,
        parent.y() + int(std::lround(rowFrame.top())) - submenuOverlap);
    if (!available)
        return origin;
    // With the parent at 1700 and the row's right edge at 154, the submenu starts at 1848 and
    // would end at 2008, so it flips to 1700 - 160 + 6 = 1546.
    if (rightOf(*available) < origin.x() + size.width())
        origin.setX(parent.x() - size.width() + submenuOverlap);
    if (origin.x() < available->x())
        origin.setX(available->x());
    if (origin.y() + size.height() > bottomOf(*available))
        origin.setY(bottomOf(*available) - size.height());
    if (origin.y() < available->y())
        origin.setY(available->y());
    return origin;
}

} // namespace MoreUI
