#pragma once

#include "LoFiPlayerKit/Surface/SurfaceEnvironment.h"
#include "MoreUI/Painting/AnimatedValue.h"

#include <QImage>
#include <QTimer>
#include <QWidget>

#include <optional>

namespace LoFiPlayerKit {

// What covers the video while the player has no picture: a dark gradient, the
// video's poster under a dark scrim once it is loaded, and a light band that
// sweeps across while loading runs. The poster comes from the cache off the
// main thread and, when allowed, from the network; a newer request or the
// placeholder leaving the screen cancels the one in flight, which then writes
// nothing. Takes no clicks; its opacity is painted, so it keeps loading while
// transparent. Starts opaque. Main thread.
class VideoLoadingPlaceholder final : public QWidget
{
    Q_OBJECT
public:
    static constexpr double scrimOpacity = 0.45;

    // What a poster task loads; a new request replaces the running task.
    struct PosterRequest
    {
        QString videoId;
        bool mayFetch = false;

        bool operator==(const PosterRequest &) const = default;
    };

    explicit VideoLoadingPlaceholder(SurfaceEnvironment environment, QWidget *parent = nullptr);

    // The video whose poster shows; empty clears the poster.
    void setVideoId(const QString &videoId);
    // Whether a poster missing from the cache may be downloaded.
    void setMayFetchPoster(bool mayFetch);
    // Whether the shimmer should run.
    void setActive(bool active);
    // Fades the whole placeholder to `opacity`.
    void fadeTo(double opacity, const MoreUI::Animation &animation);

    const PosterRequest &request() const { return m_request; }
    bool running() const { return m_running; }
    const std::optional<QImage> &poster() const { return m_poster; }
    double opacity() const { return m_opacity.value(); }
    double shimmerPhase() const;

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void changeRequest(PosterRequest request);
    void startPosterTask();
    void cancelPosterTask() { ++m_task; }
    void lookedUp(quint64 task, const std::optional<QImage> &cached);
    void finishPosterTask(quint64 task, const std::optional<QImage> &poster);
    void followActive();

    SurfaceEnvironment m_environment;
    PosterRequest m_request;
    bool m_active = false;
    bool m_running = false;
    std::optional<QImage> m_poster;
    MoreUI::AnimatedValue m_opacity;
    // The running poster task; results of any other are dropped.
    quint64 m_task = 0;
    double m_sweepStart = 0;
    QTimer m_sweepFrames;
};

} // namespace LoFiPlayerKit
