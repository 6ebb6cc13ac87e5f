/*
 * Draws one video's thumbnail, cropped to fill a rounded rectangle, or a glyph on a tinted surface
 * while there is none. A new id starts a load that tries cachedImage() at once, then image() on a
 * pool thread, then load(), and the first image found goes to takeImage(). Each load has its own
 * generation number; an answer carrying an older one is dropped, so a slow load cannot replace the
 * picture of a later id.
 */
#include "LoFiPlayerKit/YouTubeThumbView.h"

#include "LoFiPlayerKit/FormGlyph.h"
#include "LoFiPlayerKit/FormStyle.h"

#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QThreadPool>

namespace LoFiPlayerKit {

YouTubeThumbView::YouTubeThumbView(ThumbCache::Size size, qreal cornerRadius, QWidget *parent)
    : QWidget(parent)
    , m_size(size)
    , m_cornerRadius(cornerRadius)
{ }

void YouTubeThumbView::setVideoId(const QString &videoId)
{
    // Setting the same id again does not retry a load that failed.
    if (videoId == m_videoId)
        return;
    m_videoId = videoId;
    startLoading();
    update();
}

void YouTubeThumbView::startLoading()
{
    const quint64 generation = ++m_generation;
    ThumbCache &cache = ThumbCache::shared();
    if (const auto cached = cache.cachedImage(m_videoId, m_size)) {
        takeImage(generation, cached);
        return;
    }
    // The view may be deleted while the pool works, so the pool task only carries this pointer
    // along and the queued call tests it.
    QPointer<YouTubeThumbView> self(this);
    const QString videoId = m_videoId;
    const ThumbCache::Size size = m_size;
    QThreadPool::globalInstance()->start([self, generation, videoId, size] {
        auto onDisk = ThumbCache::shared().image(videoId, size);
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [self, generation, videoId, size, onDisk] {
                // An outdated request ends here, before load() is asked for an image that would be
                // dropped.
                if (!self || self->m_generation != generation)
                    return;
                if (onDisk) {
                    self->takeImage(generation, onDisk);
                    return;
                }
                ThumbCache::shared().load(
                    videoId, size, [self, generation](const std::optional<QImage> &image) {
                        if (self)
                            self->takeImage(generation, image);
                    });
            },
            Qt::QueuedConnection);
    });
}

void YouTubeThumbView::takeImage(quint64 generation, const std::optional<QImage> &image)
{
    if (generation != m_generation || !image || image->isNull())
        return;
    m_image = *image;
    update();
}

void YouTubeThumbView::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    QPainterPath clip;
    clip.addRoundedRect(QRectF(rect()), m_cornerRadius, m_cornerRadius);
    p.setClipPath(clip);
    QImage shown = m_image;
    if (shown.isNull())
        shown = ThumbCache::shared().cachedImage(m_videoId, m_size).value_or(QImage());
    if (!shown.isNull()) {
        // Covers the whole widget: a 320x180 image in a 100x100 view grows to about 178x100 and
        // starts near x = -39, the clip cutting both sides.
        const QSizeF filled = QSizeF(shown.size()).scaled(QSizeF(size()), Qt::KeepAspectRatioByExpanding);
        const QRectF target(
            QPointF((width() - filled.width()) / 2, (height() - filled.height()) / 2), filled);
        p.drawImage(target, shown);
        return;
    }
    const FormStyle style = FormStyle::from(palette());
    p.fillPath(clip, style.surface(0.08));
    // Half the shorter side, at most 20: a 100x30 view gets 15, a 100x100 view 20.
    const qreal glyph = std::min<qreal>(std::min(width(), height()) * 0.5, 20);
    drawGlyph(p, FormGlyph::photo,
        QRectF(QPointF(width() / 2.0 - glyph / 2, height() / 2.0 - glyph / 2), QSizeF(glyph, glyph)),
        style.surface(0.4));
}

} // namespace LoFiPlayerKit
