/*
 * Turns the stored JSON bytes into a stream list and back, and gathers channel names over HTTP.
 * load() tries the current shape and then the older ones on the whole array, and goes record by
 * record only when none fits throughout. After a migration or a fall back to the built-in list it
 * copies the old value to the backup key and saves the result, so identifiers created on the way
 * stay the same at the next start. Channel look-ups run separately: each reply starts the next
 * request, the last one reports, and storing the names is left to the caller.
 */
#include "LoFiPlayerKit/StreamsStore.h"

#include "LoFiPlayerKit/LoFiDefaults.h"
#include "LoFiPlayerKit/LoFiHTTPSession.h"
#include "LoFiPlayerKit/LoFiLog.h"
#include "LoFiPlayerKit/VideoIdentifiers.h"
#include "LoFiPlayerKit/YouTubeOEmbed.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <memory>

namespace LoFiPlayerKit {

// Stored data is found only under these exact names. After a change to the first one, load() would
// see no list and save the built-in one.
const QString StreamsStore::streamsKey = QStringLiteral("LoFiPlayer.Streams_v1");
const QString StreamsStore::backupKey = QStringLiteral("LoFiPlayer.Streams_v1.backup");
const QString StreamsStore::channelNamesKey = QStringLiteral("LoFiPlayer.ChannelNamesCache_v1");

namespace {

// The ceiling that pump() keeps `running` under.
constexpr int channelLookupsAtOnce = 4;

// An optional key of an older shape: absent and null count as missing; a value
// that `read` refuses fails the record.
template <class T, class Read>
bool optionalField(const QJsonObject &object, const char *key, std::optional<T> &out, Read read)
{
    // A missing key reads as undefined, so absence and an explicit null can be told from a value
    // of the wrong type, which must fail.
    const QJsonValue value = object.value(QLatin1String(key));
    if (value.isUndefined() || value.isNull())
        return true;
    out = read(value);
    return out.has_value();
}

// The older shape with "title", "videoId" and the optional "pinned", "order"
// and "addedAt" (version 1), or with only the two strings (version 0).
std::optional<Stream> decodeLegacy(const QJsonValue &json, qsizetype position, const QDateTime &now, bool v1)
{
    if (!json.isObject())
        return std::nullopt;
    const QJsonObject object = json.toObject();
    const QJsonValue title = object.value(QLatin1String("title"));
    const QJsonValue videoId = object.value(QLatin1String("videoId"));
    if (!title.isString() || !videoId.isString())
        return std::nullopt;
    // Older records carry no identifier, so each decoding creates a new one. It becomes lasting
    // only because load() saves the migrated list.
    Stream stream { QUuid::createUuid(), title.toString(), videoId.toString(), false, position, now };
    if (!v1)
        return stream;
    // Kept apart from `stream` so that a missing field falls back to a default below: not pinned,
    // the array position, and the time of loading.
    std::optional<bool> pinned;
    std::optional<qint64> order;
    std::optional<double> addedAt;
    const bool fieldsOk
        = optionalField(object, "pinned", pinned,
              [](const QJsonValue &v) { return v.isBool() ? std::optional(v.toBool()) : std::nullopt; })
        && optionalField(object, "order", order, jsonInt64)
        && optionalField(object, "addedAt", addedAt,
            [](const QJsonValue &v) { return v.isDouble() ? std::optional(v.toDouble()) : std::nullopt; });
    if (!fieldsOk)
        return std::nullopt;
    stream.pinned = pinned.value_or(false);
    stream.order = order.value_or(position);
    if (addedAt)
        stream.addedAt = StreamInstant(*addedAt);
    return stream;
}

// Tried in this order. Anything v1 accepts v0 would accept too, but without reading "pinned",
// "order" and "addedAt", so v0 has to come last or those values would be lost.
enum class Shape { current, v1, v0 };

// `position` and `now` serve only the older shapes; a current record has to bring its own values.
std::optional<Stream> decodeAs(Shape shape, const QJsonValue &json, qsizetype position, const QDateTime &now)
{
    if (shape == Shape::current) {
        Stream stream;
        return fromJson(json, stream) ? std::optional(stream) : std::nullopt;
    }
    return decodeLegacy(json, position, now, shape == Shape::v1);
}

// The whole array in one shape, or nothing when one record fails it.
std::optional<std::vector<Stream>> decodeWhole(Shape shape, const QJsonArray &array, const QDateTime &now)
{
    // An empty array gives an empty list rather than nothing, so load() takes it as a valid
    // current list and a user who removed every stream doesn't get the built-in ones back.
    std::vector<Stream> streams;
    streams.reserve(size_t(array.size()));
    for (qsizetype i = 0; i < array.size(); ++i) {
        auto stream = decodeAs(shape, array.at(i), i, now);
        if (!stream)
            return std::nullopt;
        streams.push_back(std::move(*stream));
    }
    return streams;
}

// Each record in the first shape it decodes in; records that fit none are
// dropped and counted.
std::vector<Stream> decodeRecordByRecord(const QJsonArray &array, const QDateTime &now)
{
    std::vector<Stream> streams;
    qsizetype dropped = 0;
    for (qsizetype i = 0; i < array.size(); ++i) {
        std::optional<Stream> stream;
        // A record with both strings but "pinned": "yes" fails v1 and is still saved by v0, as an
        // unpinned stream. `i` also counts dropped records, so if the second of three is dropped,
        // v0 gives the others the orders 0 and 2.
        for (const Shape shape : { Shape::current, Shape::v1, Shape::v0 }) {
            if ((stream = decodeAs(shape, array.at(i), i, now)))
                break;
        }
        if (stream)
            streams.push_back(std::move(*stream));
        else
            ++dropped;
    }
    if (dropped > 0)
        qCCritical(ioLog, "StreamsStore: dropped %lld undecodable stream record(s)", qlonglong(dropped));
    return streams;
}

// Closes gaps by vector position, whatever `order` held before: 0 and 2 become 0 and 1.
std::vector<Stream> renumbered(std::vector<Stream> streams)
{
    for (size_t i = 0; i < streams.size(); ++i)
        streams[i].order = qint64(i);
    return streams;
}

std::vector<Stream> builtInStreams()
{
    const QDateTime now = QDateTime::currentDateTimeUtc();
    std::vector<Stream> streams;
    // The size is read before the row is added, so the first stream gets order 0. All rows share
    // one `addedAt`.
    for (const auto &row : StreamsStore::defaultStreams()) {
        streams.push_back(Stream { QUuid::createUuid(), row.title, row.videoId,
            StreamsStore::defaultFavorites().contains(row.videoId), qint64(streams.size()), now });
    }
    return streams;
}

// Keeps what was stored before load() writes over it.
void replaceStored(const QByteArray &original, const std::vector<Stream> &streams)
{
    // The backup comes first: once the save below has run, the original bytes are gone from the
    // main key. A later replacement overwrites this backup in turn.
    lofiDefaults().setData(StreamsStore::backupKey, original);
    StreamsStore::save(streams);
}

} // namespace

void StreamsStore::save(const std::vector<Stream> &streams)
{
    // An empty list is stored as "[]", which load() tells apart from a missing value.
    QByteArray text = "[";
    qint64 position = 0;
    // Iterates over copies, so the caller's `order` values stay untouched. `position` is already
    // one ahead at the comma test: the first record gets order 0 and no comma, the second gets
    // order 1 with `position` at 2 and a comma before it.
    for (Stream stream : streams) {
        stream.order = position++;
        if (position > 1)
            text += ',';
        text += toJsonText(stream);
    }
    text += ']';
    lofiDefaults().setData(streamsKey, text);
}

std::vector<Stream> StreamsStore::load()
{
    auto &defaults = lofiDefaults();
    const auto stored = defaults.data(streamsKey);
    if (!stored) {
        // A value of another type than data is kept aside as it is.
        if (defaults.contains(streamsKey))
            defaults.set(backupKey, defaults.object(streamsKey));
        // Saved at once, since builtInStreams() creates new identifiers on each call and the next
        // start would otherwise see different ones.
        auto streams = builtInStreams();
        save(streams);
        return streams;
    }
    // Malformed JSON gives a null document, which fails the array test just as a top-level object
    // does. Both lead to the built-in list, with the old bytes kept as backup.
    const QJsonDocument document = QJsonDocument::fromJson(*stored);
    if (!document.isArray()) {
        auto streams = builtInStreams();
        replaceStored(*stored, streams);
        return streams;
    }
    const QJsonArray array = document.array();
    const QDateTime now = QDateTime::currentDateTimeUtc();
    // The usual path writes nothing: filtering and sorting affect only the returned list, and the
    // stored bytes stay as they are until the next save(). The sort is stable, so streams with
    // equal `order` keep their stored sequence.
    if (auto current = decodeWhole(Shape::current, array, now)) {
        auto streams = dropInvalid(std::move(*current));
        std::stable_sort(streams.begin(), streams.end(),
            [](const Stream &a, const Stream &b) { return a.order < b.order; });
        return streams;
    }
    // One record that doesn't fit fails the whole attempt, so an array of mixed shapes ends up in
    // the record-by-record pass.
    std::optional<std::vector<Stream>> migrated = decodeWhole(Shape::v1, array, now);
    if (!migrated)
        migrated = decodeWhole(Shape::v0, array, now);
    if (!migrated)
        migrated = decodeRecordByRecord(array, now);
    auto streams = dropInvalid(std::move(*migrated));
    // Runs after both decoding and the identifier check, so the built-in list steps in when
    // records were stored but none survived the two.
    if (streams.empty() && !array.isEmpty())
        streams = builtInStreams();
    streams = renumbered(std::move(streams));
    replaceStored(*stored, streams);
    return streams;
}

// A missing value, bad JSON or a top level other than an object gives an empty map. Unlike load(),
// this writes nothing back and keeps no backup.
ChannelNames StreamsStore::loadChannelNames()
{
    const auto stored = lofiDefaults().data(channelNamesKey);
    if (!stored)
        return {};
    const QJsonDocument document = QJsonDocument::fromJson(*stored);
    if (!document.isObject())
        return {};
    ChannelNames names;
    const QJsonObject object = document.object();
    for (auto it = object.begin(); it != object.end(); ++it) {
        // One value that isn't a string discards the whole cache, including names already read.
        if (!it.value().isString())
            return {};
        names[it.key()] = it.value().toString();
    }
    return names;
}

// Keeps the remaining streams in sequence but leaves their `order` alone, so gaps can appear. Both
// decoding paths of load() pass through here.
std::vector<Stream> StreamsStore::dropInvalid(std::vector<Stream> streams)
{
    const auto removed = std::erase_if(streams, [](const Stream &s) { return !isValidVideoID(s.videoId); });
    if (removed > 0)
        qCCritical(ioLog, "StreamsStore: dropped %lld stream(s) with invalid videoId", qlonglong(removed));
    return streams;
}

// Built on the first call and kept for the rest of the run, so the reference stays valid. Row
// sequence becomes the `order` of a fresh list.
const std::vector<StreamsStore::DefaultStream> &StreamsStore::defaultStreams()
{
    static const std::vector<DefaultStream> streams {
        { QStringLiteral("Lofi Hip-Hop"), QStringLiteral("7NOSDKb0HlU") },
        { QStringLiteral("Jazz Café"), QStringLiteral("blAFxjhg62k") },
        { QStringLiteral("Chillhop Lounge"), QStringLiteral("QmDOP5PBLl0") },
        { QStringLiteral("Synthwave Drive"), QStringLiteral("4xDzrJKXOOY") },
        { QStringLiteral("Interstellar Radio"), QStringLiteral("O7X8CMrflSM") },
        { QStringLiteral("Ocean Breeze"), QStringLiteral("edn7FurOFxM") },
        { QStringLiteral("Deep Focus"), QStringLiteral("6tH1eaEnyMI") },
        { QStringLiteral("Library Rain"), QStringLiteral("ydPWIQ-B1yM") },
        { QStringLiteral("Cozy Fireplace"), QStringLiteral("mKCieTImjvU") },
        { QStringLiteral("Cosmic Voyage"), QStringLiteral("AXvnFk38sDQ") },
        { QStringLiteral("Nintendo Lofi"), QStringLiteral("YqU0N7N9JSs") },
        { QStringLiteral("Tokyo Jazz Café"), QStringLiteral("Dx5qFachd3A") },
        { QStringLiteral("Persona Jazz"), QStringLiteral("MF8RFD7tk48") },
        { QStringLiteral("Minecraft Calm"), QStringLiteral("Dg0IjOzopYU") },
        { QStringLiteral("Stardew Valley"), QStringLiteral("kod9kTvshfw") },
        { QStringLiteral("Zelda Symphony"), QStringLiteral("kGTDtAqruEs") },
        { QStringLiteral("Pokémon Melodies"), QStringLiteral("LUjqCjXe7IE") },
        { QStringLiteral("Hollow Knight"), QStringLiteral("9qoNGE3l1Tk") },
        { QStringLiteral("Eorzea Study"), QStringLiteral("WFRzzhpvlqs") },
        { QStringLiteral("Neon Ambient"), QStringLiteral("83hb2EXiyhU") },
    };
    return streams;
}

// Matched by identifier against the rows of defaultStreams(); an entry without a row there has no
// effect. Replacing a favourite's identifier means changing it in both places.
const QSet<QString> &StreamsStore::defaultFavorites()
{
    static const QSet<QString> favorites { QStringLiteral("7NOSDKb0HlU"), QStringLiteral("blAFxjhg62k"),
        QStringLiteral("4xDzrJKXOOY"), QStringLiteral("O7X8CMrflSM") };
    return favorites;
}

namespace {

// One batch of channel-name look-ups, kept alive by its pending requests.
struct ChannelLookupBatch : std::enable_shared_from_this<ChannelLookupBatch>
{
    // Repeated identifiers are not merged, so each costs a request. `next` indexes the first one
    // not yet requested, and `running` counts requests without a reply.
    std::vector<QString> videoIds;
    size_t next = 0;
    int running = 0;
    ChannelNames found;
    ChannelNames known;
    std::function<void(const ChannelNames &)> completion;

    void pump()
    {
        // With ten identifiers the first call starts four. Each reply lowers `running` to 3 and
        // calls pump() again, which starts one more, until `next` is 10 and the last reply brings
        // `running` to 0. An empty list skips the loop and finishes at once.
        while (running < channelLookupsAtOnce && next < videoIds.size()) {
            const QString videoId = videoIds[next++];
            ++running;
            // The captured pointer keeps the batch alive until the reply. shared_from_this() needs
            // a batch owned by a shared_ptr, as fetchChannelNames() creates it.
            lofiGet(YouTubeOEmbed::requestURL(videoId),
                [self = shared_from_this(), videoId](const HttpResult &result) {
                    --self->running;
                    // A failed request or a reply without a name records nothing, so the name in
                    // `known` survives, and the batch moves on without a retry.
                    if (result.transportOk) {
                        if (const auto author = YouTubeOEmbed::channelName(result.body))
                            self->found[videoId] = *author;
                    }
                    self->pump();
                });
        }
        if (running == 0 && next == videoIds.size())
            finish();
    }

    void finish()
    {
        for (const auto &[videoId, name] : found)
            known[videoId] = name;
        // Emptying `completion` before the call ensures it can't run twice, even if finish() is
        // reached again.
        if (auto done = std::exchange(completion, nullptr))
            done(known);
    }
};

} // namespace

void StreamsStore::fetchChannelNames(const std::vector<Stream> &streams, ChannelNames known,
    std::function<void(const ChannelNames &)> completion)
{
    auto batch = std::make_shared<ChannelLookupBatch>();
    for (const Stream &stream : streams) {
        if (isValidVideoID(stream.videoId))
            batch->videoIds.push_back(stream.videoId);
    }
    batch->known = std::move(known);
    batch->completion = std::move(completion);
    // Started on the next turn of the loop, so the completion never runs
    // inside this call, also for an empty list.
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [batch] { batch->pump(); }, Qt::QueuedConnection);
}

} // namespace LoFiPlayerKit
