/*
 * Paints a heavy blur cheaply in three steps: begin() picks a reduced scale and hands out a filled
 * image, the caller paints into it, and finish() blurs it in place and draws it, enlarged by
 * stretch() when the scale was reduced. begin() has to come first in each frame, since
 * companion(), stretch() and finish() all read the image size, scale, ratio or radius it sets. The
 * stretching is bilinear, columns first and then rows, in integer arithmetic on premultiplied
 * pixels.
 */
#include "MoreUI/Backgrounds/BlurredLayer.h"

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace MoreUI {

namespace {

void prepareLayerImage(QImage &image, const QSize &size, const QColor &fill)
{
    if (image.size() != size)
        image = QImage(size, QImage::Format_ARGB32_Premultiplied);
    // Filled on every call, also when the image is reused, or the last frame would show through.
    image.fill(fill);
}

// The premultiplied pixel a + (b - a) * weight / 256, two channels at a time.
inline quint32 mixPixels(quint32 a, quint32 b, quint32 weight)
{
    const quint32 keep = 256 - weight;
    // Masking leaves eight spare bits above each channel. The two weights add up to 256, so a sum
    // reaches at most 255 * 256 = 65280 and never carries into the neighbouring channel.
    const quint32 redBlue = (((a & 0xFF00FF) * keep + (b & 0xFF00FF) * weight) >> 8) & 0xFF00FF;
    const quint32 alphaGreen = (((a >> 8) & 0xFF00FF) * keep + ((b >> 8) & 0xFF00FF) * weight) & 0xFF00FF00;
    return redBlue | alphaGreen;
}

// Where the centre of stretched pixel `i` falls among `from` source pixels,
// `factor` source pixels a stretched one: the source pixel before it and the
// next one's weight of 256.
std::pair<int, quint32> sourceOf(int i, double factor, int from)
{
    // Pixel centres lie at i + 0.5, hence the shift by a half. With a factor of 0.5, pixel 3 falls
    // at 1.25, which gives source pixel 1 and a weight of 64; pixel 0 falls at -0.25 and is
    // clamped to 0.
    const double at = std::clamp((i + 0.5) * factor - 0.5, 0.0, double(from - 1));
    const int before = std::min(int(at), from - 1);
    // The weight can round up to 256, which mixes to exactly the next pixel.
    return { before, quint32(std::lround((at - before) * 256)) };
}

// out = a + (b - a) * weight / 256 for `count` pixels, four at a time in
// 16-bit lanes.
void mixRows(const quint32 *a, const quint32 *b, quint32 *out, int count, quint32 weight)
{
    using Bytes = quint8 __attribute__((vector_size(16)));
    using Words = quint16 __attribute__((vector_size(32)));
    const Words toB = Words {} + quint16(weight);
    const Words toA = Words {} + quint16(256 - weight);
    int x = 0;
    for (; x + 4 <= count; x += 4) {
        Bytes va;
        Bytes vb;
        // Copied rather than dereferenced, as a row position need not have the alignment of a
        // vector type.
        std::memcpy(&va, a + x, sizeof va);
        std::memcpy(&vb, b + x, sizeof vb);
        const Words mixed
            = (__builtin_convertvector(va, Words) * toA + __builtin_convertvector(vb, Words) * toB) >> 8;
        const Bytes result = __builtin_convertvector(mixed, Bytes);
        std::memcpy(out + x, &result, sizeof result);
    }
    // The one to three pixels left over when the width is no multiple of four.
    for (; x < count; ++x)
        out[x] = mixPixels(a[x], b[x], weight);
}

} // namespace

QImage &BlurredLayer::begin(const QSizeF &size, qreal devicePixelRatio, double radius, const QColor &ground)
{
    radius = std::max(radius, 0.0);
    m_ratio = devicePixelRatio;
    // Keeps the radius in image pixels within largestDirectBlurRadius: if radius times ratio is
    // twice that limit, the scale is half the ratio. The 1e-9 keeps a zero radius from dividing by
    // zero.
    m_scale = devicePixelRatio
        * std::min(1.0, largestDirectBlurRadius / std::max(radius * devicePixelRatio, 1e-9));
    m_radius = radius * m_scale;
    // At least one pixel each way, so that sourceOf() has a valid range to clamp to.
    prepareLayerImage(m_image,
        QSize(std::max(1, int(std::ceil(size.width() * m_scale))),
            std::max(1, int(std::ceil(size.height() * m_scale)))),
        ground);
    return m_image;
}

QImage &BlurredLayer::companion()
{
    prepareLayerImage(m_companion, m_image.size(), Qt::transparent);
    return m_companion;
}

void BlurredLayer::stretch(const QSize &size)
{
    if (m_stretched.size() != size)
        m_stretched = QImage(size, QImage::Format_ARGB32_Premultiplied);
    const int width = size.width();
    const int fromWidth = m_image.width();
    const int fromHeight = m_image.height();
    // Image pixels per device pixel, below 1 because finish() stretches only a reduced image.
    const double factor = m_scale / m_ratio;
    // Every source row stretched to the full width first; each row shown is
    // then a mix of two of them.
    m_columns.resize(size_t(width));
    for (int x = 0; x < width; ++x)
        m_columns[size_t(x)] = sourceOf(x, factor, fromWidth);
    m_rows.resize(size_t(width) * size_t(fromHeight));
    for (int y = 0; y < fromHeight; ++y) {
        const auto *in = reinterpret_cast<const quint32 *>(m_image.constScanLine(y));
        quint32 *out = m_rows.data() + size_t(y) * size_t(width);
        for (int x = 0; x < width; ++x) {
            const auto [left, weight] = m_columns[size_t(x)];
            // The last column has no right neighbour and is mixed with itself.
            out[x] = mixPixels(in[left], in[std::min(left + 1, fromWidth - 1)], weight);
        }
    }
    for (int y = 0; y < size.height(); ++y) {
        const auto [above, weight] = sourceOf(y, factor, fromHeight);
        const quint32 *top = m_rows.data() + size_t(above) * size_t(width);
        const quint32 *bottom = m_rows.data() + size_t(std::min(above + 1, fromHeight - 1)) * size_t(width);
        mixRows(top, bottom, reinterpret_cast<quint32 *>(m_stretched.scanLine(y)), width, weight);
    }
}

void BlurredLayer::finish(QPainter &painter, const QRectF &target)
{
    blurInPlace(m_image, m_radius, m_scratch);
    const QImage *shown = &m_image;
    // Equal when begin() did not have to reduce the scale; the blurred image is then shown as it
    // is.
    if (m_scale < m_ratio) {
        stretch((target.size() * m_ratio).toSize());
        shown = &m_stretched;
    }
    painter.drawImage(QRectF(target.topLeft(), QSizeF(shown->size()) / m_ratio), *shown,
        QRectF(QPointF(0, 0), QSizeF(shown->size())));
}

} // namespace MoreUI
