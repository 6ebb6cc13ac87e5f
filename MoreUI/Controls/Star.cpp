/*
 * Builds a star's outline in one turn round the centre, alternating between an outer and an inner
 * radius.
 */
#include "MoreUI/Controls/Star.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace MoreUI {

QPainterPath Star::path(const QRectF &rect) const
{
    QPainterPath path;
    const int n = 2 * std::clamp(points, 0, maxPoints);
    if (n == 0)
        return path;
    const QPointF c = rect.center();
    const double outer = std::min(rect.width(), rect.height()) * 0.5;
    const double inner = outer * innerRadiusRatio;
    const double step = 2 * std::numbers::pi / n;
    for (int i = 0; i < n; ++i) {
        // Since y grows downwards, the quarter turn back puts vertex 0 at the top. Five points
        // give ten vertices 36 degrees apart, the even ones being tips.
        const double angle = i * step - std::numbers::pi / 2;
        const double radius = i % 2 == 0 ? outer : inner;
        const QPointF vertex(c.x() + radius * std::cos(angle), c.y() + radius * std::sin(angle));
        if (i == 0)
            path.moveTo(vertex);
        else
            path.lineTo(vertex);
    }
    path.closeSubpath();
    return path;
}

} // namespace MoreUI
