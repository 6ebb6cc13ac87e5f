/*
 * Paints the cover over the video and loads its poster through numbered tasks. A changed request
 * or a show event starts a task, which looks in the cache on the thread pool, returns to the main
 * thread in lookedUp and goes on to a fetch if that is needed and allowed. Every callback carries
 * the number its task started with, and finishPosterTask stores a poster only while that number
 * still equals m_task. The shimmer is driven separately by followActive, from the active flag and
 * visibility together.
 */
#include "LoFiPlayerKit/Surface/VideoLoadingPlaceholder.h"

#include "LoFiPlayerKit/Surface/ShimmerBand.h"
#include "LoFiPlayerKit/VideoIdentifiers.h"

#include <QCoreApplication>
#include <QLinearGradient>
#include <QPainter>
#include <QPointer>
#include <QThreadPool>

namespace LoFiPlayerKit {

// m_environment is declared before m_opacity, so the clock is read from the member after the move
// has filled it.
VideoLoadingPlaceholder::VideoLoadingPlaceholder(SurfaceEnvironment environment, QWidget *parent)
    : QWidget(parent)
    , m_environment(std::move(environment))
    , m_opacity(1, this, *m_environment.animationClock)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    m_sweepFrames.setInterval(16);
    connect(&m_sweepFrames, &QTimer::timeout, this, qOverload<>(&QWidget::update));
    connect(&m_opacity, &MoreUI::AnimatedValue::changed, this, qOverload<>(&QWidget::update));
}

void VideoLoadingPlaceholder::setVideoId(const QString &videoId)
{
    changeRequest({ videoId, m_request.mayFetch });
}

void VideoLoadingPlaceholder::setMayFetchPoster(bool mayFetch)
{
    changeRequest({ m_request.videoId, mayFetch });
}

void VideoLoadingPlaceholder::changeRequest(PosterRequest request)
{
    // An equal request keeps the running task; restarting would drop a lookup already under way.
    if (request == m_request)
        return;
    m_request = std::move(request);
    // While hidden the request is only stored, and showEvent starts its task.
    if (isVisible())
        startPosterTask();
}

void VideoLoadingPlaceholder::setActive(bool active)
{
    if (active == m_active)
        return;
    m_active = active;
    followActive();
}

void VideoLoadingPlaceholder::fadeTo(double opacity, const MoreUI::Animation &animation)
{
    // Compares with the target, not the value shown now, so repeating a call mid-fade does not
    // restart the fade.
    if (opacity == m_opacity.target())
        return;
    if (animation.isNone())
        m_opacity.setValue(opacity);
    else
        m_opacity.animateTo(opacity, animation);
    update();
}

double VideoLoadingPlaceholder::shimmerPhase() const
{
    return ShimmerBand::phaseAt(m_environment.animationClock->now() - m_sweepStart);
}

void VideoLoadingPlaceholder::followActive()
{
    const bool run = m_active && isVisible();
    if (run == m_running)
        return;
    m_running = run;
    if (m_running) {
        m_sweepStart = m_environment.animationClock->now();
        m_sweepFrames.start();
    } else {
        m_sweepFrames.stop();
    }
    update();
}

void VideoLoadingPlaceholder::showEvent(QShowEvent *)
{
    followActive();
    startPosterTask();
}

void VideoLoadingPlaceholder::hideEvent(QHideEvent *)
{
    followActive();
    cancelPosterTask();
}

void VideoLoadingPlaceholder::startPosterTask()
{
    // Raising m_task makes older callbacks stale: with task 4 in flight this one becomes 5, and a
    // late result carrying 4 is dropped.
    cancelPosterTask();
    const quint64 task = m_task;
    if (m_request.videoId.isEmpty()) {
        finishPosterTask(task, std::nullopt);
        return;
    }
    QThreadPool::globalInstance()->start(
        [lookup = m_environment.cachedPoster, videoId = m_request.videoId, owner = QPointer(this), task] {
            std::optional<QImage> cached = lookup(videoId);
            // Posted to the application object because the widget may be gone by now; owner is
            // tested only on the main thread, where widgets are destroyed.
            QMetaObject::invokeMethod(
                QCoreApplication::instance(),
                [owner, task, cached = std::move(cached)] {
                    if (owner)
                        owner->lookedUp(task, cached);
                },
                Qt::QueuedConnection);
        });
}

void VideoLoadingPlaceholder::lookedUp(quint64 task, const std::optional<QImage> &cached)
{
    if (task != m_task)
        return;
    // A miss without leave to fetch also ends here and clears the poster.
    if (cached || !m_request.mayFetch) {
        finishPosterTask(task, cached);
        return;
    }
    if (!isValidVideoID(m_request.videoId)) {
        finishPosterTask(task, std::nullopt);
        return;
    }
    m_environment.fetchPoster(
        m_request.videoId, [owner = QPointer(this), task](const std::optional<QImage> &image) {
            if (owner)
                owner->finishPosterTask(task, image);
        });
}

void VideoLoadingPlaceholder::finishPosterTask(quint64 task, const std::optional<QImage> &poster)
{
    if (task != m_task)
        return;
    m_poster = poster;
    update();
}

void VideoLoadingPlaceholder::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setOpacity(m_opacity.value());
    const QRectF surface = rect();
    QLinearGradient dark(surface.topLeft(), surface.bottomLeft());
    dark.setColorAt(0, QColor::fromRgbF(0.14f, 0.14f, 0.14f));
    dark.setColorAt(1, QColor::fromRgbF(0.09f, 0.09f, 0.09f));
    painter.fillRect(surface, dark);
    if (m_poster && !m_poster->isNull()) {
        painter.save();
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.setClipRect(surface);
        // Fills the surface and crops the overflow: a 480x360 poster on a 320x180 surface becomes
        // 320x240, losing 30 pixels at the top and at the bottom.
        const QSizeF filled = QSizeF(m_poster->size()).scaled(surface.size(), Qt::KeepAspectRatioByExpanding);
        QRectF target(QPointF(), filled);
        target.moveCenter(surface.center());
        painter.drawImage(target, *m_poster);
        painter.restore();
        QColor scrim(Qt::black);
        scrim.setAlphaF(float(scrimOpacity));
        painter.fillRect(surface, scrim);
    }
    if (m_running)
        ShimmerBand { surface.width(), shimmerPhase() }.paint(painter, surface);
}

} // namespace LoFiPlayerKit
