#pragma once

#include "LoFiPlayerKit/Stream.h"

#include <QSet>
#include <QString>

#include <functional>
#include <map>
#include <vector>

namespace LoFiPlayerKit {

// Video identifier to channel name.
using ChannelNames = std::map<QString, QString>;

// The user's stream list in the settings store ("LoFiPlayer.Streams_v1", one
// compact JSON array as data), with the two older stored shapes migrated and
// the built-in list on a fresh install; and the channel-name cache. Main thread.
class StreamsStore
{
public:
    struct DefaultStream
    {
        QString title;
        QString videoId;
    };

    static const QString streamsKey;
    static const QString backupKey; // the stored bytes before load() replaced them
    static const QString channelNamesKey;

    // Stores a copy with `order` set to the positions 0, 1, 2 ...
    static void save(const std::vector<Stream> &streams);
    // Never fails: undecodable records are dropped and logged, an unreadable
    // value gives the built-in list.
    static std::vector<Stream> load();
    static ChannelNames loadChannelNames();
    // The list without entries whose `videoId` is not a valid identifier.
    static std::vector<Stream> dropInvalid(std::vector<Stream> streams);

    static const std::vector<DefaultStream> &defaultStreams();
    static const QSet<QString> &defaultFavorites();

    // Looks up the channel name of every stream with a valid identifier, four
    // requests at a time, and hands `known` updated with the names found to
    // `completion`, once, on the main thread.
    static void fetchChannelNames(const std::vector<Stream> &streams, ChannelNames known,
        std::function<void(const ChannelNames &)> completion);
};

} // namespace LoFiPlayerKit
