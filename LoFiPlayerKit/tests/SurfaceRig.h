#pragma once

// A video surface over a YouTube player controller on fake web hosts, with
// hand-moved clocks and posters served from memory.

#include "PlayerControllerRig.h"
#include "LoFiPlayerKit/Surface/SurfaceEnvironment.h"
#include "LoFiPlayerKit/Surface/VideoSurfaceView.h"

#include <QColor>
#include <QImage>
#include <QMap>
#include <QMutex>
#include <QString>
#include <QVBoxLayout>

#include <memory>
#include <vector>

namespace LoFiTest {

// Posters: some already cached, the rest downloaded when the test delivers them.
struct FakePosters
{
    struct Download
    {
        QString videoId;
        LoFiPlayerKit::SurfaceEnvironment::PosterDelivery deliver;
    };

    QMutex lock;
    QMap<QString, QImage> cached;
    std::vector<Download> downloads;

    static QImage filled(const QColor &color, QSize size = QSize(160, 90))
    {
        QImage image(size, QImage::Format_RGB32);
        image.fill(color);
        return image;
    }
};

// The streaming-music page's background around the surface.
inline QColor pageColor(bool dark)
{
    return dark ? QColor(28, 28, 30) : QColor(236, 236, 236);
}

inline int brightness(const QColor &color)
{
    return color.red() + color.green() + color.blue();
}

// A surface with the page's corner radius and paddings, filling `window`,
// which is painted in the page's background.
inline LoFiPlayerKit::VideoSurfaceView *pageSurface(QWidget &window, bool dark,
    LoFiPlayerKit::YouTubePlayerController &player, LoFiPlayerKit::SurfaceEnvironment environment)
{
    QPalette palette = window.palette();
    palette.setColor(QPalette::Window, pageColor(dark));
    window.setPalette(palette);
    window.setAutoFillBackground(true);
    auto *surface = new LoFiPlayerKit::VideoSurfaceView(
        player, 16, LoFiPlayerKit::VideoSurfaceView::Padding { 12, 17, 0 }, std::move(environment), &window);
    (new QVBoxLayout(&window))->setContentsMargins(0, 0, 0, 0);
    window.layout()->addWidget(surface);
    return surface;
}

// A surface environment on the given clocks, taking its posters from `posters`.
inline LoFiPlayerKit::SurfaceEnvironment fakeSurfaceEnvironment(std::shared_ptr<FakePosters> posters,
    std::shared_ptr<LoFiPlayerKit::LoFiClock> clock, const MoreUI::AnimationClock &animationClock)
{
    return {
        .cachedPoster = [posters](const QString &videoId) -> std::optional<QImage> {
            QMutexLocker locked(&posters->lock);
            const auto found = posters->cached.constFind(videoId);
            return found == posters->cached.cend() ? std::nullopt : std::optional(*found);
        },
        .fetchPoster =
            [posters](const QString &videoId, LoFiPlayerKit::SurfaceEnvironment::PosterDelivery deliver) {
                posters->downloads.push_back({ videoId, std::move(deliver) });
            },
        .clock = std::move(clock),
        .animationClock = &animationClock,
    };
}

struct SurfaceRig
{
    std::shared_ptr<FakePosters> posters = std::make_shared<FakePosters>();
    MoreUI::ManualAnimationClock animationClock;
    PlayerControllerRig player;

    LoFiPlayerKit::SurfaceEnvironment environment()
    {
        return fakeSurfaceEnvironment(posters, player.clock, animationClock);
    }
};

} // namespace LoFiTest
