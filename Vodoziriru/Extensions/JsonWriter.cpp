#include "Vodoziriru/Extensions/JsonWriter.h"

#include "Vodoziriru/Extensions/JsonCoding.h"
#include "Vodoziriru/Extensions/JsonCodingError.h"
#include "Vodoziriru/Extensions/JsonTextWriter.h"

#include <QJsonArray>
#include <QJsonObject>

namespace Vodoziriru {

namespace {

// Long arrays are mostly alike: the first elements tell how much room the rest
// needs, so the buffer grows once instead of doubling (and copying) often.
constexpr qsizetype sampleSize = 16;

// Writes one value of the tree. A failure unwinds the recursion, each level
// putting its key or index in front of the error's path.
Result<void> writeValue(JsonTextWriter &w, const QJsonValue &v)
{
    switch (v.type()) {
    case QJsonValue::Null:
    case QJsonValue::Undefined:
        w.null();
        return {};
    case QJsonValue::Bool:
        w.boolean(v.toBool());
        return {};
    case QJsonValue::Double:
        if (const std::optional<qint64> integer = detail::exactJsonInteger(v)) {
            w.integer(*integer);
            return {};
        }
        return w.number(v.toDouble());
    case QJsonValue::String:
        w.string(v.toString());
        return {};
    case QJsonValue::Array: {
        const QJsonArray a = v.toArray();
        w.beginArray();
        const qsizetype start = w.size();
        qsizetype index = 0;
        for (const QJsonValue element : a) {
            if (index == sampleSize && a.size() > 4 * sampleSize) {
                const qsizetype rest = (w.size() - start) / sampleSize * (a.size() - sampleSize);
                w.reserve(rest + rest / 8);
            }
            if (Result<void> r = writeValue(w, element); !r)
                return std::unexpected(prependingCodingPath(std::move(r.error()), index));
            ++index;
        }
        w.endArray();
        return {};
    }
    case QJsonValue::Object: {
        const QJsonObject o = v.toObject();
        w.beginObject();
        for (auto it = o.constBegin(), end = o.constEnd(); it != end; ++it) {
            const QString key = it.key();
            w.key(key);
            if (Result<void> r = writeValue(w, it.value()); !r)
                return std::unexpected(prependingCodingPath(std::move(r.error()), key));
        }
        w.endObject();
        return {};
    }
    }
    return {};
}

} // namespace

Result<QByteArray> writeJson(const QJsonValue &value, JsonOutputFormatting formatting)
{
    JsonTextWriter writer(formatting);
    if (Result<void> r = writeValue(writer, value); !r)
        return std::unexpected(std::move(r.error()));
    return std::move(writer).finish();
}

} // namespace Vodoziriru
