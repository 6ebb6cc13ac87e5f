/*
 * Decodes an image file into a picture that fits a bound, either on the global thread pool with
 * the result delivered through a future, or directly on the calling thread.
 */
#include "Vodoziriru/Files/URL+Thumbnails.h"

#include "Vodoziriru/Files/URL+.h"

#include <QImageReader>
#include <QPromise>
#include <QThreadPool>

namespace Vodoziriru {

namespace {

std::optional<QImage> thumbnail(const QString &path, QSize bound)
{
    QImageReader reader(path);
    reader.setAutoTransform(true);
    const QSize full = reader.size();
    // Only shrinks: a 4000x3000 image bound to 200x200 is decoded at 200x150, a smaller one at its
    // own size. The 1x1 floor keeps a very thin image from rounding to zero.
    if (full.isValid() && bound.isValid() && (full.width() > bound.width() || full.height() > bound.height()))
        reader.setScaledSize(full.scaled(bound, Qt::KeepAspectRatio).expandedTo(QSize(1, 1)));
    QImage image = reader.read();
    if (image.isNull())
        return std::nullopt;
    return image;
}

} // namespace

QFuture<std::optional<QImage>> getImgThumbnail(const QUrl &url, QSize size)
{
    // Shared because QPromise can only be moved, while the pool's task may need copying.
    auto promise = std::make_shared<QPromise<std::optional<QImage>>>();
    QFuture<std::optional<QImage>> future = promise->future();
    promise->start();
    QThreadPool::globalInstance()->start([promise, path = urlPath(url), size] {
        promise->addResult(thumbnail(path, size * 2));
        promise->finish();
    });
    return future;
}

std::optional<QImage> getImgThumbnailSync(const QUrl &url, QSize size)
{
    return thumbnail(urlPath(url), size);
}

} // namespace Vodoziriru
