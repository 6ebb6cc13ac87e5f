#pragma once

#include <QFuture>
#include <QImage>
#include <QSize>
#include <QUrl>

#include <optional>

namespace Vodoziriru {

// A picture of an image file fitted into twice the size (for high-density
// screens), made on a worker thread; nothing when the file is not an image.
QFuture<std::optional<QImage>> getImgThumbnail(const QUrl &url, QSize size);
// The same fitted into the size itself, made on the calling thread.
std::optional<QImage> getImgThumbnailSync(const QUrl &url, QSize size);

} // namespace Vodoziriru
