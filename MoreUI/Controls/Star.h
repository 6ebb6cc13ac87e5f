#pragma once

#include <QPainterPath>
#include <QRectF>

namespace MoreUI {

// A regular star: `points` tips on the circle of the rectangle's shorter
// side, centred, the first straight above the centre, and inner corners at
// `innerRadiusRatio` of that radius between them. A count below one gives
// an empty path; counts past what can be told apart are drawn as `maxPoints`.
struct Star
{
    static constexpr int maxPoints = 1000;

    int points = 5;
    double innerRadiusRatio = 0.42;

    QPainterPath path(const QRectF &rect) const;
};

} // namespace MoreUI
