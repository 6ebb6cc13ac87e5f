#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QUrl>

#include <functional>
#include <optional>

namespace LoFiPlayerKit {

// The video service's oEmbed endpoint: title and channel of one video.
class YouTubeOEmbed
{
public:
    struct Meta
    {
        std::optional<QString> title;
        std::optional<QString> author;
    };

    // Asks for the video's title and channel. `done` runs once on the main
    // thread, unless `context` is gone by then; every failure (invalid id,
    // transport, a status outside 200-299, an unreadable reply) gives an empty
    // Meta. Call on the main thread.
    static void fetch(const QString &videoId, QObject *context, std::function<void(const Meta &)> done);

    // "/oembed?url=<watch link, percent-encoded>&format=json"; empty for an
    // invalid id.
    static QUrl requestURL(const QString &videoId);

    // The "author_name" of a reply that carries "title", "author_name" and
    // "thumbnail_url" as strings.
    static std::optional<QString> channelName(const QByteArray &body);
};

} // namespace LoFiPlayerKit
