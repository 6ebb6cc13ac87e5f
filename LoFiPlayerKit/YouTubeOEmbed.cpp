/*
 * Builds the oEmbed request for a video id, sends it and reads title and channel out of the JSON
 * reply. fetch() takes its address from requestURL() and gives a successful body to decodeMeta(),
 * while channelName() reads a body on its own and demands more of it. Nothing is kept between
 * calls.
 */
#include "LoFiPlayerKit/YouTubeOEmbed.h"

#include "LoFiPlayerKit/LoFiEndpoints.h"
#include "LoFiPlayerKit/LoFiHTTPSession.h"
#include "LoFiPlayerKit/Stream.h"

#include <QCoreApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QUrlQuery>

namespace LoFiPlayerKit {

namespace {

// An optional string key: absent or null is none; another type fails.
bool optionalString(const QJsonObject &object, const char *key, std::optional<QString> &out)
{
    const QJsonValue value = object.value(QLatin1String(key));
    if (value.isUndefined() || value.isNull())
        return true;
    if (!value.isString())
        return false;
    out = value.toString();
    return true;
}

YouTubeOEmbed::Meta decodeMeta(const QByteArray &body)
{
    const QJsonDocument document = QJsonDocument::fromJson(body);
    if (!document.isObject())
        return {};
    YouTubeOEmbed::Meta meta;
    // One field of a wrong type discards both: a good title beside a numeric "author_name" gives
    // an empty Meta, while a missing "author_name" still leaves the title.
    if (!optionalString(document.object(), "title", meta.title)
        || !optionalString(document.object(), "author_name", meta.author))
        return {};
    return meta;
}

} // namespace

QUrl YouTubeOEmbed::requestURL(const QString &videoId)
{
    const auto watch = watchURL(videoId);
    if (!watch)
        return {};
    QUrl url = LoFiEndpoints::at(LoFiEndpoints::current().oembed, QStringLiteral("/oembed"));
    QUrlQuery query;
    // The link is encoded before it is added, so that an "&" or "=" inside it stays part of the
    // "url" value instead of splitting the query.
    query.addQueryItem(QStringLiteral("url"),
        QString::fromLatin1(QUrl::toPercentEncoding(watch->toString(QUrl::FullyEncoded))));
    query.addQueryItem(QStringLiteral("format"), QStringLiteral("json"));
    url.setQuery(query);
    return url;
}

void YouTubeOEmbed::fetch(const QString &videoId, QObject *context, std::function<void(const Meta &)> done)
{
    const QUrl url = requestURL(videoId);
    QPointer<QObject> guard(context);
    if (url.isEmpty()) {
        // The empty answer is queued, so on this path done never runs inside fetch(); context is
        // tested at delivery, as it may be gone by then.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [guard, done = std::move(done)] {
                if (guard)
                    done({});
            },
            Qt::QueuedConnection);
        return;
    }
    lofiGet(url, [guard, done = std::move(done)](const HttpResult &result) {
        if (!guard)
            return;
        done(result.isSuccess() ? decodeMeta(result.body) : Meta {});
    });
}

std::optional<QString> YouTubeOEmbed::channelName(const QByteArray &body)
{
    // A body that is no JSON object becomes an empty object here, which the type checks below turn
    // away.
    const QJsonObject object = QJsonDocument::fromJson(body).object();
    const QJsonValue title = object.value(QLatin1String("title"));
    const QJsonValue author = object.value(QLatin1String("author_name"));
    const QJsonValue thumbnail = object.value(QLatin1String("thumbnail_url"));
    if (!title.isString() || !author.isString() || !thumbnail.isString())
        return std::nullopt;
    return author.toString();
}

} // namespace LoFiPlayerKit
