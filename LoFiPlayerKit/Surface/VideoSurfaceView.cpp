/*
 * Keeps a masked stack of widgets in step with the player. The player's change signal and each
 * visibility setter end in follow, which re-reads the player, adopts its view if needed and
 * updates the fade, the shimmer and the flash. The player's view is only borrowed: it is
 * reparented into the frame and released in the destructor. Geometry is set on resize, apart from
 * the view's own, which is also set when it is adopted.
 */
#include "LoFiPlayerKit/Surface/VideoSurfaceView.h"

#include "LoFiPlayerKit/Player/YouTubePlayerController.h"
#include "LoFiPlayerKit/Surface/AmbientGlow.h"
#include "LoFiPlayerKit/Surface/RateFlashView.h"
#include "LoFiPlayerKit/Surface/SurfaceEdge.h"
#include "LoFiPlayerKit/Surface/VideoLoadingPlaceholder.h"

#include <QPainterPath>
#include <QRegion>

namespace LoFiPlayerKit {

namespace {

QColor blendedColor(const QColor &from, const QColor &to, double progress)
{
    // A channel going from 0.2 to 0.6 is 0.3 at progress 0.25; alpha is mixed the same way.
    const auto mix = [progress](float a, float b) { return a + (b - a) * float(progress); };
    return QColor::fromRgbF(mix(from.redF(), to.redF()), mix(from.greenF(), to.greenF()),
        mix(from.blueF(), to.blueF()), mix(from.alphaF(), to.alphaF()));
}

} // namespace

// Children made later lie on top, so the creation order sets the stacking. The edge is a child of
// this widget, not of m_frame, so the frame's mask does not cut it.
VideoSurfaceView::VideoSurfaceView(YouTubePlayerController &player, qreal cornerRadius, Padding padding,
    SurfaceEnvironment environment, QWidget *parent)
    : QWidget(parent)
    , m_player(player)
    , m_cornerRadius(cornerRadius)
    , m_padding(padding)
    , m_hasPicture(player.hasPicture)
    , m_frame(new QWidget(this))
    , m_glow(new AmbientGlow(m_frame))
    , m_placeholder(new VideoLoadingPlaceholder(environment, m_frame))
    , m_rateFlash(new RateFlashView(environment, m_frame))
    , m_edge(new SurfaceEdge(cornerRadius, edgeOpacity, this))
    , m_ambientBlend(1, this, *environment.animationClock)
{
    adoptPlayerView();
    // Set without a fade here, since follow only touches the opacity when m_hasPicture changes.
    m_placeholder->fadeTo(m_hasPicture ? 0 : 1, MoreUI::Animation::none());
    m_placeholder->setMayFetchPoster(m_pageVisible);
    m_rateFlash->setFlash(player.rateFlash);
    connect(&m_ambientBlend, &MoreUI::AnimatedValue::changed, this, [this] { m_glow->setColor(ambient()); });
    connect(&player, &Vodoziriru::ObservableObject::objectWillChange, this, &VideoSurfaceView::follow);
    follow();
}

VideoSurfaceView::~VideoSurfaceView()
{
    // A view left in m_frame would be deleted with it. If its parent differs, it has been moved
    // elsewhere and is left alone.
    if (m_playerView && m_playerView->parentWidget() == m_frame) {
        m_playerView->hide();
        m_playerView->setParent(nullptr);
    }
}

void VideoSurfaceView::adoptPlayerView()
{
    QWidget *view = m_player.hostView();
    if (!view || view->parentWidget() == m_frame)
        return;
    m_playerView = view;
    view->setParent(m_frame);
    // A reparented widget lands on top and hidden, so it is restacked, sized and shown again.
    view->stackUnder(m_placeholder);
    view->setGeometry(m_frame->rect());
    view->show();
}

void VideoSurfaceView::setVideoId(const QString &videoId)
{
    m_placeholder->setVideoId(videoId);
}

void VideoSurfaceView::setAmbient(const QColor &ambient)
{
    if (ambient == m_ambientTo)
        return;
    // Read before m_ambientTo changes, so a blend cut short continues from the colour on screen
    // instead of jumping.
    m_ambientFrom = this->ambient();
    m_ambientTo = ambient;
    m_ambientBlend.setValue(0);
    m_ambientBlend.animateTo(1, MoreUI::Animation::easeInOut(ambientBlendSeconds));
    m_glow->setColor(this->ambient());
}

QColor VideoSurfaceView::ambient() const
{
    return blendedColor(m_ambientFrom, m_ambientTo, m_ambientBlend.value());
}

void VideoSurfaceView::setPageVisible(bool visible)
{
    m_pageVisible = visible;
    m_placeholder->setMayFetchPoster(visible);
    follow();
}

void VideoSurfaceView::setHostVisible(bool visible)
{
    m_hostVisible = visible;
    follow();
}

void VideoSurfaceView::setObscured(bool obscured)
{
    m_obscured = obscured;
    follow();
}

bool VideoSurfaceView::shimmerWanted() const
{
    return !m_player.hasPicture() && m_pageVisible && m_hostVisible && !m_obscured && m_player.webView();
}

void VideoSurfaceView::follow()
{
    adoptPlayerView();
    if (m_player.hasPicture() != m_hasPicture) {
        m_hasPicture = m_player.hasPicture();
        m_placeholder->fadeTo(m_hasPicture ? 0 : 1,
            m_hasPicture ? MoreUI::Animation::easeOut(placeholderFadeSeconds) : MoreUI::Animation::none());
    }
    const bool shimmer = shimmerWanted();
    m_placeholder->setActive(shimmer);
    if (shimmer != m_shimmer) {
        m_shimmer = shimmer;
        if (m_onShimmer)
            m_onShimmer(shimmer);
    }
    m_rateFlash->setFlash(m_player.rateFlash);
}

QRect VideoSurfaceView::frameRect() const
{
    const QRectF inside
        = QRectF(rect()).adjusted(m_padding.side, m_padding.top, -m_padding.side, -m_padding.bottom);
    if (inside.width() <= 0 || inside.height() <= 0)
        return {};
    // A 340x260 widget with side 10, top 10 and bottom 30 leaves 320x220 inside; the frame is then
    // 320x180 at (10, 30).
    QRectF frame(QPointF(), QSizeF(16, 9).scaled(inside.size(), Qt::KeepAspectRatio));
    frame.moveCenter(inside.center());
    return frame.toRect();
}

void VideoSurfaceView::layoutFrame()
{
    const QRect frame = frameRect();
    m_frame->setGeometry(frame);
    m_edge->setGeometry(frame);
    // The layers are children of m_frame, so their rectangle starts at the origin, unlike the
    // edge's.
    const QRect inside(QPoint(), frame.size());
    for (QWidget *layer : { static_cast<QWidget *>(m_glow), m_playerView.data(),
             static_cast<QWidget *>(m_placeholder), static_cast<QWidget *>(m_rateFlash) })
        if (layer)
            layer->setGeometry(inside);
    QPainterPath rounded;
    rounded.addRoundedRect(QRectF(inside), m_cornerRadius, m_cornerRadius);
    m_frame->setMask(QRegion(rounded.toFillPolygon().toPolygon()));
}

void VideoSurfaceView::resizeEvent(QResizeEvent *)
{
    layoutFrame();
}

} // namespace LoFiPlayerKit
