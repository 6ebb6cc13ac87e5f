#pragma once

#include "LoFiPlayerKit/Surface/SurfaceEnvironment.h"
#include "MoreUI/Painting/AnimatedValue.h"

#include <QColor>
#include <QPointer>
#include <QWidget>

#include <functional>

namespace LoFiPlayerKit {

class AmbientGlow;
class RateFlashView;
class VideoLoadingPlaceholder;
class YouTubePlayerController;

// The video area of the streaming-music page: a rounded 16:9 frame fitted
// inside its padding that stacks, back to front, the ambient glow, the
// player's view, the loading placeholder and the rate flash, edged by a faint
// white line. It reads the player's picture, web view and rate flash and never
// writes them. The placeholder fades out over 0.35 s when a picture arrives
// and is back at once when it is lost; its shimmer runs only while there is no
// picture, the page and its window are visible, no plaque covers the surface
// and a web view exists. A new ambient colour blends over 0.35 s. Main thread.
class VideoSurfaceView final : public QWidget
{
    Q_OBJECT
public:
    struct Padding
    {
        qreal top = 0;
        qreal side = 0;
        qreal bottom = 0;
    };

    static constexpr double placeholderFadeSeconds = 0.35;
    static constexpr double ambientBlendSeconds = 0.35;
    static constexpr qreal edgeOpacity = 0.3;

    VideoSurfaceView(YouTubePlayerController &player, qreal cornerRadius, Padding padding,
        SurfaceEnvironment environment = SurfaceEnvironment::standard(), QWidget *parent = nullptr);
    // Hands the player's view back to the player, which outlives surfaces.
    ~VideoSurfaceView() override;

    void setVideoId(const QString &videoId);
    void setAmbient(const QColor &ambient);
    // The page is the page on screen.
    void setPageVisible(bool visible);
    // The window that shows the page is not hidden or covered.
    void setHostVisible(bool visible);
    // A message plaque of the page covers the surface.
    void setObscured(bool obscured);
    // Told whether the shimmer should run, whenever that changes.
    void setOnShimmer(std::function<void(bool)> onShimmer) { m_onShimmer = std::move(onShimmer); }

    // The rounded frame inside the padding.
    QRect frameRect() const;
    // The glow colour shown now, part way through a blend.
    QColor ambient() const;
    AmbientGlow *glow() const { return m_glow; }
    VideoLoadingPlaceholder *placeholder() const { return m_placeholder; }
    RateFlashView *rateFlash() const { return m_rateFlash; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    bool shimmerWanted() const;
    void follow();
    void layoutFrame();
    void adoptPlayerView();

    YouTubePlayerController &m_player;
    qreal m_cornerRadius;
    Padding m_padding;
    bool m_pageVisible = true;
    bool m_hostVisible = true;
    bool m_obscured = false;
    bool m_shimmer = false;
    bool m_hasPicture = false;
    std::function<void(bool)> m_onShimmer;
    QWidget *m_frame;
    AmbientGlow *m_glow;
    QPointer<QWidget> m_playerView;
    VideoLoadingPlaceholder *m_placeholder;
    RateFlashView *m_rateFlash;
    QWidget *m_edge;
    QColor m_ambientFrom;
    QColor m_ambientTo;
    MoreUI::AnimatedValue m_ambientBlend;
};

} // namespace LoFiPlayerKit
