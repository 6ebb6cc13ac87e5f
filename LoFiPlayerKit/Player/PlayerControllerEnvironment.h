#pragma once

#include "LoFiPlayerKit/LoFiClock.h"
#include "LoFiPlayerKit/Stream.h"
#include "LoFiPlayerKit/StreamsStore.h"

#include <QStringList>
#include <QUrl>

#include <functional>
#include <memory>
#include <vector>

namespace LoFiPlayerKit {

// What the player controller takes from outside the player: the stored stream
// list and channel names, the thumbnail cache, delayed work and the browser.
// The standard one uses the stream store, the shared thumbnail cache, Qt timers
// and the desktop's default browser; tests put stand-ins in its place.
struct PlayerControllerEnvironment
{
    std::function<std::vector<Stream>()> loadStreams;
    std::function<void(const std::vector<Stream> &)> saveStreams;
    std::function<ChannelNames()> loadChannelNames;
    // Hands `known` plus the names found for `streams` to the completion, once,
    // on the main thread.
    std::function<void(const std::vector<Stream> &streams, ChannelNames known,
        std::function<void(const ChannelNames &)> completion)>
        lookUpChannelNames;
    // Loads the row-size thumbnails already on disk into memory.
    std::function<void(const QStringList &videoIds)> warmRowThumbnails;
    // Downloads the thumbnails that are missing, in the background.
    std::function<void(const QStringList &videoIds)> prefetchThumbnails;
    std::function<void(const QUrl &)> openURL;
    std::shared_ptr<LoFiClock> clock;

    static PlayerControllerEnvironment standard();
};

} // namespace LoFiPlayerKit
