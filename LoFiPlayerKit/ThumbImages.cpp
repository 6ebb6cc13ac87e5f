/*
 * Wraps Qt's image reader and writer over in-memory bytes, turning each failure into an empty
 * optional or false.
 */
#include "LoFiPlayerKit/ThumbImages.h"

#include "Platform/AtomicFile.h"

#include <QBuffer>
#include <QImageReader>
#include <QImageWriter>

namespace LoFiPlayerKit {

std::optional<QSize> imagePixelSize(const QByteArray &encoded)
{
    QBuffer buffer;
    buffer.setData(encoded);
    QImageReader reader(&buffer);
    // Comes from the header; an invalid size means the format is unknown or does not report one.
    const QSize size = reader.size();
    if (!size.isValid())
        return std::nullopt;
    return size;
}

std::optional<QImage> downscaledImage(const QByteArray &encoded, int maxPixel)
{
    QBuffer buffer;
    buffer.setData(encoded);
    QImageReader reader(&buffer);
    reader.setAutoTransform(true);
    const QSize size = reader.size();
    // Fitting into a square keeps the limit valid even when orientation swaps the sides: 1280x720
    // at 192 becomes 192x108. With an unknown size the image is read unscaled.
    if (size.isValid() && std::max(size.width(), size.height()) > maxPixel)
        reader.setScaledSize(size.scaled(maxPixel, maxPixel, Qt::KeepAspectRatio));
    QImage image = reader.read();
    if (image.isNull())
        return std::nullopt;
    return image;
}

std::optional<QByteArray> jpegData(const QImage &image, int quality)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setQuality(quality);
    if (!writer.write(image))
        return std::nullopt;
    return bytes;
}

bool writeFileAtomically(const QString &path, const QByteArray &bytes)
{
    return Platform::AtomicFile::write(path, bytes).has_value();
}

} // namespace LoFiPlayerKit
