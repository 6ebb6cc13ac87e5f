#pragma once

#include <QImage>

#include <vector>

namespace MoreUI {

// A Gaussian-like blur: a separable box blur applied three times. Radii above
// a few pixels are blurred on a downscaled copy and scaled back, which keeps
// the cost flat for large radii. `radius` is the standard deviation-like
// reach in pixels of the image; 0 or less returns the image unchanged.
QImage blurred(const QImage &image, double radius);

// The largest radius blurInPlace() takes: above it, blur a smaller copy.
inline constexpr double largestDirectBlurRadius = 6;

// Buffers a repeated blur keeps between calls, so that blurring images of one
// size again allocates nothing.
struct BlurScratch
{
    QImage image;
    std::vector<quint32> line;
};

// The same blur at full size, in place, on a premultiplied ARGB image;
// `radius` is clamped to largestDirectBlurRadius.
void blurInPlace(QImage &image, double radius, BlurScratch &scratch);

} // namespace MoreUI
