/*
 * Connects the video surface's poster look-ups and delayed work to the shared cache and the system
 * clock.
 */
#include "LoFiPlayerKit/Surface/SurfaceEnvironment.h"

#include "LoFiPlayerKit/ThumbCache.h"

namespace LoFiPlayerKit {

SurfaceEnvironment SurfaceEnvironment::standard()
{
    // `animationClock` isn't named, so it keeps the default from its declaration.
    return {
        .cachedPoster =
            [](const QString &videoId) {
                return ThumbCache::shared().image(videoId, ThumbCache::Size::poster);
            },
        .fetchPoster =
            [](const QString &videoId, PosterDelivery deliver) {
                ThumbCache::shared().load(videoId, ThumbCache::Size::poster, std::move(deliver));
            },
        .clock = LoFiClock::system(),
    };
}

} // namespace LoFiPlayerKit
