/*
 * Evaluates a timing curve by first solving its x polynomial for the parameter t, then putting
 * that t into the y polynomial. With easeInOut() and x = 0.5, t = 0.5 already gives x = 0.5, so
 * the result is 0.5 at once.
 */
#include "MoreUI/Painting/CubicBezier.h"

#include <cmath>

namespace MoreUI {

namespace {

double bezierCoordinate(double t, double p1, double p2)
{
    const double u = 1 - t;
    return 3 * u * u * t * p1 + 3 * u * t * t * p2 + t * t * t;
}

double bezierSlope(double t, double p1, double p2)
{
    const double u = 1 - t;
    return 3 * u * u * p1 + 6 * u * t * (p2 - p1) + 3 * t * t * (1 - p2);
}

} // namespace

double CubicBezier::valueAt(double x) const
{
    if (x <= 0)
        return 0;
    if (x >= 1)
        return 1;
    // Newton steps from x itself, with bisection where the slope is too flat.
    double t = x;
    for (int i = 0; i < 8; ++i) {
        const double error = bezierCoordinate(t, x1, x2) - x;
        if (std::abs(error) < 1e-9)
            return bezierCoordinate(t, y1, y2);
        const double slope = bezierSlope(t, x1, x2);
        if (std::abs(slope) < 1e-6)
            break;
        t -= error / slope;
    }
    // Also reached when eight Newton steps were not enough. Bisection starts afresh from x and
    // relies on the x coordinate rising with t, which holds while x1 and x2 lie in 0...1.
    double low = 0;
    double high = 1;
    t = x;
    for (int i = 0; i < 60; ++i) {
        const double current = bezierCoordinate(t, x1, x2);
        if (std::abs(current - x) < 1e-9)
            break;
        (current < x ? low : high) = t;
        t = (low + high) / 2;
    }
    return bezierCoordinate(t, y1, y2);
}

} // namespace MoreUI
