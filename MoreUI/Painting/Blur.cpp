/*
 * Approximates a Gaussian blur with repeated box averages, each split into a pass along rows and
 * one along columns. blurInPlace() works on the caller's image and reuses its scratch buffers;
 * blurred() leaves its input alone, converts to a premultiplied format and back, and handles large
 * radii by blurring a reduced copy. Radii are in image pixels, whatever the device pixel ratio.
 */
#include "MoreUI/Painting/Blur.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace MoreUI {

namespace {

// One box pass of half-width `r` along rows (or columns when `vertical`),
// over premultiplied ARGB so that transparent pixels do not darken edges.
void boxPass(const QImage &source, QImage &target, int r, bool vertical, std::vector<quint32> &line)
{
    const int w = source.width();
    const int h = source.height();
    const int lines = vertical ? w : h;
    const int length = vertical ? h : w;
    const int window = 2 * r + 1;
    // Pixel i of line l sits at l * across + i * along, in pixels.
    const qsizetype stride = source.bytesPerLine() / qsizetype(sizeof(quint32));
    const qsizetype across = vertical ? 1 : stride;
    const qsizetype along = vertical ? stride : 1;
    const auto *in = reinterpret_cast<const quint32 *>(source.constBits());
    auto *out = reinterpret_cast<quint32 *>(target.bits());
    line.resize(static_cast<size_t>(length));
    for (int l = 0; l < lines; ++l) {
        const quint32 *first = in + l * across;
        // Positions beyond either end repeat the edge pixel, so borders keep their brightness and
        // lines shorter than the window still work.
        auto pixel = [&](int i) -> quint32 { return first[std::clamp(i, 0, length - 1) * along]; };
        int sum[4] = { 0, 0, 0, 0 };
        for (int i = -r; i <= r; ++i) {
            const quint32 p = pixel(i);
            for (int c = 0; c < 4; ++c)
                sum[c] += int((p >> (8 * c)) & 0xFF);
        }
        // The sums slide along the line: each step adds the pixel entering the window and
        // subtracts the one leaving it, so the cost per pixel does not grow with the radius.
        for (int i = 0; i < length; ++i) {
            quint32 mean = 0;
            // Adding half the window rounds to the nearest value: with a window of 3, a sum of 5
            // gives 2 and a sum of 4 gives 1.
            for (int c = 0; c < 4; ++c)
                mean |= quint32((sum[c] + window / 2) / window) << (8 * c);
            line[size_t(i)] = mean;
            const quint32 incoming = pixel(i + r + 1);
            const quint32 outgoing = pixel(i - r);
            for (int c = 0; c < 4; ++c)
                sum[c] += int((incoming >> (8 * c)) & 0xFF) - int((outgoing >> (8 * c)) & 0xFF);
        }
        quint32 *written = out + l * across;
        for (int i = 0; i < length; ++i)
            written[i * along] = line[size_t(i)];
    }
}

QImage boxBlurThreeTimes(QImage image, double radius)
{
    BlurScratch scratch;
    blurInPlace(image, radius, scratch);
    return image;
}

} // namespace

// The image must have four bytes per pixel, since boxPass() reads it as 32-bit values. Radii above
// the limit are capped here, not scaled.
void blurInPlace(QImage &image, double radius, BlurScratch &scratch)
{
    if (radius <= 0 || image.isNull())
        return;
    radius = std::min(radius, largestDirectBlurRadius);
    // Three box passes of width w approximate a Gaussian of deviation
    // sqrt(3 (w^2 - 1) / 12); pick the half-width that matches `radius`.
    const int r = std::max(1, int(std::lround((std::sqrt(4 * radius * radius + 1) - 1) / 2)));
    // boxPass() uses the source's stride for both images, so the two must match in size and
    // format. The buffer is kept between calls while they do.
    if (scratch.image.size() != image.size() || scratch.image.format() != image.format())
        scratch.image = QImage(image.size(), image.format());
    // Rows go into the scratch image and columns come back, so each round leaves its result in
    // `image`.
    for (int pass = 0; pass < 3; ++pass) {
        boxPass(image, scratch.image, r, false, scratch.line);
        boxPass(scratch.image, image, r, true, scratch.line);
    }
}

QImage blurred(const QImage &image, double radius)
{
    if (radius <= 0 || image.isNull())
        return image;
    const QImage::Format original = image.format();
    QImage work = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    if (radius <= largestDirectBlurRadius)
        return boxBlurThreeTimes(std::move(work), radius).convertToFormat(original);
    // At twice the limit the scale is 0.5: a 100 x 60 image is blurred at 50 x 30 with the largest
    // direct radius and then enlarged, which doubles the blur's reach. Each side keeps at least
    // one pixel.
    const double scale = largestDirectBlurRadius / radius;
    const QSize small(std::max(1, int(std::lround(work.width() * scale))),
        std::max(1, int(std::lround(work.height() * scale))));
    QImage reduced = work.scaled(small, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    reduced = boxBlurThreeTimes(std::move(reduced), largestDirectBlurRadius);
    QImage result = reduced.scaled(work.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    result.setDevicePixelRatio(image.devicePixelRatio());
    return result.convertToFormat(original);
}

} // namespace MoreUI
