/*
 * Turns the full list into the shown one: filter, sort by order, then narrow by the search,
 * working on copies so that the caller's list stays as it is. The chosen filter is kept in the
 * defaults under one key.
 */
#include "LoFiPlayerKit/Playlist/PlaylistFilter.h"

#include "LoFiPlayerKit/LoFiDefaults.h"

#include <QLocale>

#include <algorithm>

namespace LoFiPlayerKit::PlaylistListing {

PlaylistFilter storedFilter()
{
    return fromString(lofiDefaults().string(filterKey).value_or(QString()), PlaylistFilter::all);
}

void storeFilter(PlaylistFilter filter)
{
    lofiDefaults().setString(filterKey, toString(filter));
}

QString searchKey(const QString &text)
{
    return QLocale::system().toLower(text.normalized(QString::NormalizationForm_C));
}

std::vector<Stream> ordered(const std::vector<Stream> &streams, PlaylistFilter filter)
{
    std::vector<Stream> result;
    result.reserve(streams.size());
    for (const Stream &stream : streams) {
        if (filter == PlaylistFilter::all || stream.pinned)
            result.push_back(stream);
    }
    std::stable_sort(
        result.begin(), result.end(), [](const Stream &a, const Stream &b) { return a.order < b.order; });
    return result;
}

std::vector<Stream> visible(const std::vector<Stream> &streams, PlaylistFilter filter,
    const QString &searchText, const ChannelNames &channelNames)
{
    std::vector<Stream> shown = ordered(streams, filter);
    const QString query = searchKey(searchText.trimmed());
    // A search of nothing but spaces counts as none.
    if (query.isEmpty())
        return shown;
    // True means drop. A title match keeps the stream without a channel lookup; a stream with no
    // known channel name has only its title to match. The query " LoFi " becomes "lofi" and finds
    // "Best Lofi Mix".
    std::erase_if(shown, [&](const Stream &stream) {
        if (searchKey(stream.title).contains(query))
            return false;
        const auto channel = channelNames.find(stream.videoId);
        return channel == channelNames.end() || !searchKey(channel->second).contains(query);
    });
    return shown;
}

} // namespace LoFiPlayerKit::PlaylistListing
