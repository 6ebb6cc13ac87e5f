#pragma once

#include "MoreUI/Painting/Blur.h"

#include <QImage>

class QPainter;

namespace MoreUI {

// An offscreen layer of a view that is shown blurred. Painted at a scale at
// which the blur stays within a few pixels, then drawn stretched over the
// view: a heavy blur leaves nothing that the smaller copy would lose. Its
// images are kept from frame to frame, so a frame of one size allocates nothing.
class BlurredLayer
{
public:
    // A cleared image for a view of `size` logical pixels, which is to be
    // blurred by `radius` logical pixels; the painter drawn into it should
    // be scaled by scale().
    QImage &begin(const QSizeF &size, qreal devicePixelRatio, double radius);
    double scale() const { return m_scale; }
    // A second cleared image of the same size and scale, for a layer to be
    // composited into the first.
    QImage &companion();
    // Blurs what was painted and draws it over `target`.
    void finish(QPainter &painter, const QRectF &target);

private:
    QImage m_image;
    QImage m_companion;
    BlurScratch m_scratch;
    double m_scale = 1;
    double m_radius = 0;
};

} // namespace MoreUI
