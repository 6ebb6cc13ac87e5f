#pragma once

#include <QImage>

namespace MoreUI {

// A Gaussian-like blur: a separable box blur applied three times. Radii above
// a few pixels are blurred on a downscaled copy and scaled back, which keeps
// the cost flat for large radii. `radius` is the standard deviation-like
// reach in pixels of the image; 0 or less returns the image unchanged.
QImage blurred(const QImage &image, double radius);

} // namespace MoreUI
