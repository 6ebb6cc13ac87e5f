#include "MoreUI/Backgrounds/BlurredLayer.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace MoreUI {

namespace {

void prepare(QImage &image, const QSize &size)
{
    if (image.size() != size)
        image = QImage(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
}

} // namespace

QImage &BlurredLayer::begin(const QSizeF &size, qreal devicePixelRatio, double radius)
{
    radius = std::max(radius, 0.0);
    m_scale = devicePixelRatio * std::min(1.0, largestDirectBlurRadius / std::max(radius * devicePixelRatio, 1e-9));
    m_radius = radius * m_scale;
    prepare(m_image,
        QSize(std::max(1, int(std::ceil(size.width() * m_scale))), std::max(1, int(std::ceil(size.height() * m_scale)))));
    return m_image;
}

QImage &BlurredLayer::companion()
{
    prepare(m_companion, m_image.size());
    return m_companion;
}

void BlurredLayer::finish(QPainter &painter, const QRectF &target)
{
    blurInPlace(m_image, m_radius, m_scratch);
    const bool smooth = painter.testRenderHint(QPainter::SmoothPixmapTransform);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QRectF(target.topLeft(), QSizeF(m_image.size()) / m_scale), m_image);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, smooth);
}

} // namespace MoreUI
