/*
 * Wires the environment to the real stream store, thumbnail cache, browser and clock. The function
 * members are lambdas that capture nothing and look up their target when called, so building the
 * environment loads no streams or thumbnails; only the clock is obtained at once.
 */
#include "LoFiPlayerKit/Player/PlayerControllerEnvironment.h"

#include "LoFiPlayerKit/ThumbCache.h"

#include <QDesktopServices>

namespace LoFiPlayerKit {

PlayerControllerEnvironment PlayerControllerEnvironment::standard()
{
    // Designated initializers must keep the order in which the struct declares its members.
    return {
        .loadStreams = [] { return StreamsStore::load(); },
        .saveStreams = [](const std::vector<Stream> &streams) { StreamsStore::save(streams); },
        .loadChannelNames = [] { return StreamsStore::loadChannelNames(); },
        .lookUpChannelNames =
            [](const std::vector<Stream> &streams, ChannelNames known,
                std::function<void(const ChannelNames &)> completion) {
                StreamsStore::fetchChannelNames(streams, std::move(known), std::move(completion));
            },
        .warmRowThumbnails =
            [](const QStringList &videoIds) { ThumbCache::shared().warm(videoIds, ThumbCache::Size::row); },
        .prefetchThumbnails = [](const QStringList &videoIds) { ThumbCache::shared().prefetch(videoIds); },
        .openURL = [](const QUrl &url) { QDesktopServices::openUrl(url); },
        .clock = LoFiClock::system(),
    };
}

} // namespace LoFiPlayerKit
