#pragma once

#include "LoFiPlayerKit/LoFiClock.h"
#include "MoreUI/Painting/AnimationClock.h"

#include <QImage>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace LoFiPlayerKit {

// Where the video surface takes its posters, delayed work and animation time
// from: the shared thumbnail cache and the system clocks, or stand-ins in tests.
struct SurfaceEnvironment
{
    using PosterDelivery = std::function<void(const std::optional<QImage> &)>;

    // A poster already on this machine, memory or disk; called off the main thread.
    std::function<std::optional<QImage>(const QString &videoId)> cachedPoster;
    // Downloads a poster and hands it (or none) to the delivery on the main thread.
    std::function<void(const QString &videoId, PosterDelivery)> fetchPoster;
    std::shared_ptr<LoFiClock> clock;
    const MoreUI::AnimationClock *animationClock = &MoreUI::AnimationClock::system();

    // The shared thumbnail cache at poster size and the system clocks.
    static SurfaceEnvironment standard();
};

} // namespace LoFiPlayerKit
