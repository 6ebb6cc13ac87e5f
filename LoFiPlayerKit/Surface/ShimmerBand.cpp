#include "LoFiPlayerKit/Surface/ShimmerBand.h"

#include <QLinearGradient>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace LoFiPlayerKit {

double ShimmerBand::bandWidth() const
{
    return std::max(1.0, 0.6 * width);
}

QRectF ShimmerBand::frame(const QRectF &surface) const
{
    const double band = bandWidth();
    return QRectF(surface.center().x() - band / 2 + width * phase, surface.top(), band, surface.height());
}

void ShimmerBand::paint(QPainter &painter, const QRectF &surface) const
{
    const QRectF band = frame(surface);
    // Laid out over the band's own box, corner to corner, so the lines of
    // equal light run from its top-right to its bottom-left corner.
    QLinearGradient light(0, 0, 1, 1);
    light.setCoordinateMode(QGradient::ObjectMode);
    const auto white = [](double opacity) {
        QColor color(Qt::white);
        color.setAlphaF(float(opacity));
        return color;
    };
    light.setColorAt(0, white(0));
    light.setColorAt(0.35, white(0.06));
    light.setColorAt(0.5, white(0.13));
    light.setColorAt(0.65, white(0.06));
    light.setColorAt(1, white(0));
    painter.save();
    painter.setCompositionMode(QPainter::CompositionMode_Plus);
    painter.fillRect(band, light);
    painter.restore();
}

double ShimmerBand::phaseAt(double elapsed)
{
    const double progress = std::fmod(std::max(0.0, elapsed), sweepSeconds) / sweepSeconds;
    return -1 + 2 * progress;
}

} // namespace LoFiPlayerKit
