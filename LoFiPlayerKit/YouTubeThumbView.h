#pragma once

#include "LoFiPlayerKit/ThumbCache.h"

#include <QImage>
#include <QWidget>

namespace LoFiPlayerKit {

// The thumbnail of one video from the thumbnail cache, with a placeholder
// until an image is there; it loads when shown and when the id changes, and
// drops a late result for an id that is no longer the current one. The
// parent sizes it; the corner radius is the parent's clip.
class YouTubeThumbView final : public QWidget
{
    Q_OBJECT
public:
    YouTubeThumbView(ThumbCache::Size size, qreal cornerRadius, QWidget *parent = nullptr);

    void setVideoId(const QString &videoId);
    bool hasImage() const { return !m_image.isNull(); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void startLoading();
    void takeImage(quint64 generation, const std::optional<QImage> &image);

    ThumbCache::Size m_size;
    qreal m_cornerRadius;
    QString m_videoId;
    QImage m_image; // kept across id changes until the new one arrives
    quint64 m_generation = 0;
};

} // namespace LoFiPlayerKit
