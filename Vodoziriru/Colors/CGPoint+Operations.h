#pragma once

#include <QPointF>

#include <cmath>

// Points are QPointF, whose operators already give the coordinate-wise sum and
// difference and the scaling by a number in either order (+, -, *, +=, -=, *=).
namespace Vodoziriru {

// The straight-line distance between two points.
inline double distance(const QPointF &from, const QPointF &to)
{
    const double dx = from.x() - to.x();
    const double dy = from.y() - to.y();
    return std::sqrt(dx * dx + dy * dy);
}

} // namespace Vodoziriru
