#pragma once

#include "LoFiPlayerKit/Stream.h"
#include "LoFiPlayerKit/StreamsStore.h"

#include <QString>
#include <QStringView>

#include <vector>

namespace LoFiPlayerKit {

// Which streams the playlist shows; stored as its raw text under filterKey.
enum class PlaylistFilter { all, favorites };

inline QString toString(PlaylistFilter filter)
{
    return filter == PlaylistFilter::favorites ? QStringLiteral("favorites") : QStringLiteral("all");
}

inline PlaylistFilter fromString(QStringView text, PlaylistFilter fallback)
{
    if (text == u"all")
        return PlaylistFilter::all;
    if (text == u"favorites")
        return PlaylistFilter::favorites;
    return fallback;
}

namespace PlaylistListing {

inline const QString filterKey = QStringLiteral("LoFiPlayer.playlist.filter");

// The stored filter; a missing key or any other text reads as all.
PlaylistFilter storedFilter();
void storeFilter(PlaylistFilter filter);

// The search's form of a text: NFC, lowered in the system locale. A query
// matches where its key is a substring of the title's or the channel name's
// key, so accents must match while a decomposed spelling equals a composed one.
QString searchKey(const QString &text);

// `streams` sorted by `order` (stable), only pinned ones for favorites.
std::vector<Stream> ordered(const std::vector<Stream> &streams, PlaylistFilter filter);

// The shown list: ordered() narrowed to the streams whose title, or channel
// name where `channelNames` has one, contains the trimmed query.
std::vector<Stream> visible(const std::vector<Stream> &streams, PlaylistFilter filter,
    const QString &searchText, const ChannelNames &channelNames);

} // namespace PlaylistListing

} // namespace LoFiPlayerKit
