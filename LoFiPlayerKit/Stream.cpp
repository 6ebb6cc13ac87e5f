/*
 * Compares stream records, converts them to and from JSON, builds their web addresses and picks
 * the entry to start playing. Writer and reader mirror each other: toJsonText emits the six keys
 * that fromJson demands, and `order` is read through jsonInt64 so that large integers stay exact.
 * Addresses are built only once isValidVideoID accepts the id, on the endpoints current at the
 * time of the call.
 */
#include "LoFiPlayerKit/Stream.h"

#include "LoFiPlayerKit/LoFiEndpoints.h"
#include "LoFiPlayerKit/VideoIdentifiers.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUrlQuery>

#include <algorithm>
#include <cmath>

namespace LoFiPlayerKit {

namespace {

constexpr qint64 referenceEpochMSecs = 978307200000; // 2001-01-01T00:00:00Z

bool sameText(const QString &a, const QString &b)
{
    // Plain equality is tried first; only texts that differ are normalized. An "é" stored as one
    // character then equals an "e" followed by a combining accent.
    return a == b || a.normalized(QString::NormalizationForm_C) == b.normalized(QString::NormalizationForm_C);
}

// One JSON value as compact text, escaped the way QJsonDocument writes it.
QByteArray jsonText(const QJsonValue &value)
{
    // The value is wrapped in an array to make a document of it, and the brackets are cut off
    // again: ["a"] becomes "a".
    const QByteArray array = QJsonDocument(QJsonArray { value }).toJson(QJsonDocument::Compact);
    return array.mid(1, array.size() - 2);
}

// 8-4-4-4-12 hexadecimal digits in either case.
bool isUuidText(QStringView text)
{
    if (text.size() != 36)
        return false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        const bool dash = i == 8 || i == 13 || i == 18 || i == 23;
        const bool hexDigit
            = (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
        if (dash ? c != u'-' : !hexDigit)
            return false;
    }
    return true;
}

} // namespace

std::optional<qint64> jsonInt64(const QJsonValue &value)
{
    if (!value.isDouble())
        return std::nullopt;
    // Integers the parser kept exact come back as such.
    const QVariant exact = value.toVariant();
    if (exact.typeId() == QMetaType::LongLong)
        return exact.toLongLong();
    // Doubles must be whole and inside the range, whose upper end 2^63 is
    // itself outside it.
    const double number = value.toDouble();
    constexpr double limit = 9223372036854775808.0;
    // The value -2^63 is accepted and 2^63 is not; 3.0 passes and 2.5 fails. The cast below relies
    // on this test, since converting a double outside the range is undefined.
    if (!std::isfinite(number) || std::trunc(number) != number || number < -limit || number >= limit)
        return std::nullopt;
    return qint64(number);
}

bool Stream::operator==(const Stream &other) const
{
    // Video ids also compare as normalized text here, whereas index() matches them by exact code
    // units.
    return id == other.id && sameText(title, other.title) && sameText(videoId, other.videoId)
        && pinned == other.pinned && order == other.order && addedAt == other.addedAt;
}

std::optional<QUrl> watchURL(const QString &videoId)
{
    if (!isValidVideoID(videoId))
        return std::nullopt;
    QUrl url = LoFiEndpoints::at(LoFiEndpoints::current().watch, QStringLiteral("/watch"));
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("v"), videoId);
    url.setQuery(query);
    return url;
}

std::optional<QUrl> Stream::youtubeURL() const
{
    return watchURL(videoId);
}

std::optional<QUrl> Stream::thumbURL() const
{
    if (!isValidVideoID(videoId))
        return std::nullopt;
    return LoFiEndpoints::at(
        LoFiEndpoints::current().images, QStringLiteral("/vi/%1/hqdefault.jpg").arg(videoId));
}

qsizetype Stream::index(
    const std::vector<Stream> &list, const std::optional<QUuid> &id, const std::optional<QString> &videoId)
{
    // Returns the first match as an optional, so that a hit at position 0 differs from no hit.
    const auto find = [&list](auto matches) -> std::optional<qsizetype> {
        for (size_t i = 0; i < list.size(); ++i) {
            if (matches(list[i]))
                return qsizetype(i);
        }
        return std::nullopt;
    };
    if (videoId) {
        if (const auto at = find([&](const Stream &s) { return s.videoId == *videoId; }))
            return *at;
    }
    if (id) {
        if (const auto at = find([&](const Stream &s) { return s.id == *id; }))
            return *at;
    }
    for (const QString &preferred : { QStringLiteral("QmDOP5PBLl0"), QStringLiteral("7NOSDKb0HlU") }) {
        if (const auto at = find([&](const Stream &s) { return s.videoId == preferred; }))
            return *at;
    }
    // An empty list gives 0 too, so the result is a usable position only if the list has entries.
    return 0;
}

// Whole milliseconds become fractional seconds: 2001-01-01T00:00:01.500Z gives 1.5, and earlier
// dates give negative values.
StreamInstant::StreamInstant(const QDateTime &instant)
    : referenceSeconds(double(instant.toMSecsSinceEpoch() - referenceEpochMSecs) / 1000.0)
{ }

QDateTime StreamInstant::toDateTime() const
{
    // About 300,000 years either way: far past any real date, and well inside
    // the range of milliseconds in 64 bits.
    constexpr double span = 1e13;
    // Clamped before scaling, so the product stays within 1e16 milliseconds and llround cannot
    // overflow.
    const double seconds = std::clamp(referenceSeconds, -span, span);
    return QDateTime::fromMSecsSinceEpoch(
        referenceEpochMSecs + qint64(std::llround(seconds * 1000.0)), Qt::UTC);
}

QByteArray toJsonText(const Stream &stream)
{
    QByteArray text = "{\"id\":";
    text += jsonText(stream.id.toString(QUuid::WithoutBraces).toUpper());
    text += ",\"title\":" + jsonText(stream.title);
    text += ",\"videoId\":" + jsonText(stream.videoId);
    text += stream.pinned ? ",\"pinned\":true" : ",\"pinned\":false";
    // Written as plain integer digits, so the full 64-bit range is kept and jsonInt64 can read it
    // back.
    text += ",\"order\":" + QByteArray::number(stream.order);
    text += ",\"addedAt\":" + jsonText(stream.addedAt.referenceSeconds);
    text += '}';
    return text;
}

bool fromJson(const QJsonValue &json, Stream &stream)
{
    if (!json.isObject())
        return false;
    const QJsonObject object = json.toObject();
    const QJsonValue id = object.value(QLatin1String("id"));
    const QJsonValue title = object.value(QLatin1String("title"));
    const QJsonValue videoId = object.value(QLatin1String("videoId"));
    const QJsonValue pinned = object.value(QLatin1String("pinned"));
    const QJsonValue addedAt = object.value(QLatin1String("addedAt"));
    const auto order = jsonInt64(object.value(QLatin1String("order")));
    // A missing key yields an undefined value, which fails its type test, so absent and mistyped
    // keys are refused alike.
    if (!id.isString() || !title.isString() || !videoId.isString() || !pinned.isBool() || !order
        || !addedAt.isDouble() || !std::isfinite(addedAt.toDouble()))
        return false;
    const QString idText = id.toString();
    // QUuid::fromString also takes text in braces and turns malformed text into a null id, so the
    // exact shape is checked first.
    if (!isUuidText(idText))
        return false;
    // Assigned only after every check has passed; a refused record leaves `stream` as it was.
    stream = Stream { QUuid::fromString(idText), title.toString(), videoId.toString(), pinned.toBool(),
        *order, StreamInstant(addedAt.toDouble()) };
    return true;
}

} // namespace LoFiPlayerKit
