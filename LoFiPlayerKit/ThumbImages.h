#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>

#include <optional>

namespace LoFiPlayerKit {

// Image decoding and encoding for the thumbnail cache. Every decode goes
// through QImageReader at the wanted size, with the file's orientation applied.

// The pixel size stored in the encoded image, without decoding it.
std::optional<QSize> imagePixelSize(const QByteArray &encoded);
// The image with its longer side at most `maxPixel` (never enlarged).
std::optional<QImage> downscaledImage(const QByteArray &encoded, int maxPixel);
// JPEG bytes at the given quality (0-100).
std::optional<QByteArray> jpegData(const QImage &image, int quality);
// Writes `bytes` over `path` atomically; false when that failed.
bool writeFileAtomically(const QString &path, const QByteArray &bytes);

} // namespace LoFiPlayerKit
