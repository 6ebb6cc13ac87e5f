#pragma once

#include "MoreUI/Painting/Blur.h"

#include <QImage>

#include <utility>
#include <vector>

class QPainter;

namespace MoreUI {

// An offscreen layer of a view that is shown blurred. Painted at a scale at
// which the blur stays within a few pixels, then stretched over the view: a
// heavy blur leaves nothing that the smaller copy would lose. Its images are
// kept from frame to frame, so a frame of one size allocates nothing.
class BlurredLayer
{
public:
    // An image filled with `ground` for a view of `size` logical pixels, to
    // be blurred by `radius` logical pixels; the painter drawn into it should
    // be scaled by scale().
    QImage &begin(
        const QSizeF &size, qreal devicePixelRatio, double radius, const QColor &ground = Qt::transparent);
    double scale() const { return m_scale; }
    // A second, clear image of the same size and scale, for a layer to be
    // composited into the first.
    QImage &companion();
    // Blurs what was painted and draws it over `target`.
    void finish(QPainter &painter, const QRectF &target);

private:
    void stretch(const QSize &size);

    QImage m_image;
    QImage m_companion;
    QImage m_stretched;
    BlurScratch m_scratch;
    // Per column shown: the source column before it and the next one's weight.
    std::vector<std::pair<int, quint32>> m_columns;
    std::vector<quint32> m_rows; // the source rows stretched to the full width
    double m_scale = 1;
    double m_radius = 0;
    qreal m_ratio = 1;
};

} // namespace MoreUI
