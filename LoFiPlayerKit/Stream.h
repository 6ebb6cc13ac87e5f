#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QJsonValue>
#include <QString>
#include <QUrl>
#include <QUuid>

#include <optional>
#include <vector>

namespace LoFiPlayerKit {

// One entry of the user's stream list: a video or live stream of the video
// service. `order` is rewritten from the list position on every save.
struct Stream
{
    QUuid id;
    QString title;
    QString videoId;
    bool pinned = false;
    qint64 order = 0;
    QDateTime addedAt;

    // All six fields; titles compare as Unicode text (canonically equivalent
    // spellings are equal).
    bool operator==(const Stream &other) const;

    // The watch page and the standard thumbnail; none unless `videoId` is a
    // valid identifier.
    std::optional<QUrl> youtubeURL() const;
    std::optional<QUrl> thumbURL() const;

    // The entry to start playing with: the first with `videoId`, else the first
    // with `id`, else the first of the two preferred built-in streams, else 0.
    static qsizetype index(const std::vector<Stream> &list, const std::optional<QUuid> &id,
        const std::optional<QString> &videoId);
};

// The watch page of a video on the current endpoints; none for an invalid id.
std::optional<QUrl> watchURL(const QString &videoId);

// Compact JSON text of one record, keys in the order "id", "title", "videoId",
// "pinned", "order", "addedAt"; ids in upper case, "addedAt" in seconds since
// 2001-01-01 UTC.
QByteArray toJsonText(const Stream &stream);

// Strict: every key present with its type ("id" a UUID text in any case,
// "order" an integer within 64 bits). Other keys are ignored.
bool fromJson(const QJsonValue &json, Stream &stream);

// A JSON number that is an integer within 64 bits.
std::optional<qint64> jsonInt64(const QJsonValue &value);

// Seconds since 2001-01-01 00:00:00 UTC and back.
double referenceSeconds(const QDateTime &instant);
QDateTime fromReferenceSeconds(double seconds);

} // namespace LoFiPlayerKit
