#pragma once

namespace MoreUI {

// A timing curve through (0, 0) and (1, 1) with two control points, as CSS
// and the platform's animations define it: progress in time maps to progress
// in value.
struct CubicBezier
{
    double x1 = 0;
    double y1 = 0;
    double x2 = 1;
    double y2 = 1;

    // The ease-in-out curve (0.42, 0, 0.58, 1).
    static constexpr CubicBezier easeInOut() { return { 0.42, 0, 0.58, 1 }; }
    static constexpr CubicBezier easeIn() { return { 0.42, 0, 1, 1 }; }
    static constexpr CubicBezier easeOut() { return { 0, 0, 0.58, 1 }; }
    static constexpr CubicBezier linear() { return { 0, 0, 1, 1 }; }

    // The curve's value at time fraction `x`, clamped to 0...1.
    double valueAt(double x) const;
};

} // namespace MoreUI
