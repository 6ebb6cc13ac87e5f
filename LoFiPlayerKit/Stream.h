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

// An instant as the stream list stores it: seconds, with fraction, since
// 2001-01-01 00:00:00 UTC. Kept as stored, so that two instants a microsecond
// apart stay apart and compare exactly (a QDateTime keeps whole milliseconds).
struct StreamInstant
{
    double referenceSeconds = 0;

    StreamInstant() = default;
    explicit StreamInstant(double seconds)
        : referenceSeconds(seconds)
    { }
    StreamInstant(const QDateTime &instant); // every date is such an instant

    // To the millisecond, within about 300,000 years of 2001.
    QDateTime toDateTime() const;

    friend bool operator==(const StreamInstant &, const StreamInstant &) = default;
};

// One entry of the user's stream list: a video or live stream of the video
// service. `order` is rewritten from the list position on every save.
struct Stream
{
    QUuid id;
    QString title;
    QString videoId;
    bool pinned = false;
    qint64 order = 0;
    StreamInstant addedAt;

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

} // namespace LoFiPlayerKit
