#pragma once

#include <QRectF>

class QPainter;

namespace LoFiPlayerKit {

// The light band that sweeps across the loading placeholder: a diagonal
// white gradient 60 % as wide as the surface, moved by `phase` surface widths
// from the centre and added onto the placeholder.
struct ShimmerBand
{
    // One sweep from a surface width left of centre to one right of it.
    static constexpr double sweepSeconds = 1.6;

    double width = 0;
    double phase = -1;

    // The larger of 1 and 60 % of the surface width.
    double bandWidth() const;
    // The band's frame inside `surface`.
    QRectF frame(const QRectF &surface) const;
    void paint(QPainter &painter, const QRectF &surface) const;

    // The phase `elapsed` seconds after a sweep started: from -1 to 1 and
    // back to -1 without reversing.
    static double phaseAt(double elapsed);
};

} // namespace LoFiPlayerKit
