#pragma once

#include "Vodoziriru/Extensions/Error.h"
#include "Vodoziriru/Extensions/JsonCodingError.h"
#include "Vodoziriru/Extensions/JsonDateStrategy.h"
#include "Vodoziriru/Extensions/JsonOutputFormatting.h"
#include "Vodoziriru/Extensions/JsonWriter.h"

#include <QByteArray>
#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QUuid>

#include <array>
#include <concepts>
#include <limits>
#include <map>
#include <optional>
#include <source_location>
#include <string_view>
#include <type_traits>
#include <vector>

// The program's one JSON coding layer. A type becomes codable by two free
// functions in its own namespace, found by argument-dependent lookup:
//
//     QJsonValue toJson(const T &value);
//     Vodoziriru::Result<void> fromJson(const QJsonValue &json, T &out);
//
// fromJson assigns all of `out` on success and may leave it half-written on
// failure. Records read their fields through KeyedDecoder and write them through
// KeyedEncoder; everything below is already codable. Code outside this namespace
// that calls these functions directly adds `using Vodoziriru::fromJson;` (and
// toJson), since its own overloads would hide these.
namespace Vodoziriru {

// ---- Built-in types ------------------------------------------------------------

QJsonValue toJson(bool value);
QJsonValue toJson(double value);
QJsonValue toJson(float value); // written as the shortest decimal that reads back as this float
QJsonValue toJson(const QString &value);
QJsonValue toJson(const QByteArray &value); // Base64 text
QJsonValue toJson(const QUuid &value); // upper-case 8-4-4-4-12 text without braces
QJsonValue toJson(const QDateTime &value); // current date strategy; an invalid date is refused
QJsonValue toJson(const QUrl &value);
QJsonValue toJson(const QJsonValue &value);
QJsonValue toJson(const QJsonObject &value);
QJsonValue toJson(const QJsonArray &value);

Result<void> fromJson(const QJsonValue &json, bool &out);
Result<void> fromJson(const QJsonValue &json, double &out);
Result<void> fromJson(const QJsonValue &json, float &out);
Result<void> fromJson(const QJsonValue &json, QString &out);
Result<void> fromJson(const QJsonValue &json, QByteArray &out);
Result<void> fromJson(const QJsonValue &json, QUuid &out); // also accepts lower case
Result<void> fromJson(const QJsonValue &json, QDateTime &out); // result in UTC
Result<void> fromJson(const QJsonValue &json, QUrl &out);
Result<void> fromJson(const QJsonValue &json, QJsonValue &out);
Result<void> fromJson(const QJsonValue &json, QJsonObject &out);
Result<void> fromJson(const QJsonValue &json, QJsonArray &out);

// The text toJson writes for a UUID.
std::array<char, 36> uuidText(const QUuid &value);
// The failure toJson reports for an invalid date.
Error invalidDateEncodingError();

// The UUID form the coders read: 8-4-4-4-12 hexadecimal digits in either case, no braces.
std::optional<QUuid> uuidFromText(QStringView text);
std::optional<QUuid> uuidFromText(QLatin1StringView text);

// Integers: a number with a fraction or outside the type's range is dataCorrupted.
template <class I>
concept JsonInteger = std::integral<I> && !std::same_as<I, bool>;

Result<void> decodeJsonInteger(
    const QJsonValue &json, qint64 min, qint64 max, QLatin1StringView typeName, qint64 &out);
Result<void> decodeJsonInteger(const QJsonValue &json, quint64 max, QLatin1StringView typeName, quint64 &out);

// Enumerations with raw texts: a free `QString toString(E)` and `E fromString(text, E fallback)`.
// The JSON form is the raw text; a text that is none of the cases is dataCorrupted.
template <class E>
concept RawTextEnum = std::is_enum_v<E> && requires(E e, const QString &text)
{
    {
        toString(e)
        } -> std::convertible_to<QString>;
    {
        fromString(text, e)
        } -> std::same_as<E>;
};

// ---- Type names in error texts -------------------------------------------------

namespace detail {
QLatin1StringView plainTypeName(std::string_view functionName);

// The number's value when it is a whole number within the 64-bit signed range.
std::optional<qint64> exactJsonInteger(const QJsonValue &json);

template <class T> QLatin1StringView compilerTypeName()
{
    return plainTypeName(std::source_location::current().function_name());
}

template <class T> struct IsOptional : std::false_type
{
};
template <class T> struct IsOptional<std::optional<T>> : std::true_type
{
};
} // namespace detail

// The type's name as the texts of decoding errors show it.
template <class T> QLatin1StringView jsonTypeName()
{
    using namespace Qt::StringLiterals;
    if constexpr (std::is_same_v<T, bool>)
        return "Bool"_L1;
    else if constexpr (JsonInteger<T>) {
        constexpr bool s = std::is_signed_v<T>;
        if constexpr (sizeof(T) == 1)
            return s ? "Int8"_L1 : "UInt8"_L1;
        else if constexpr (sizeof(T) == 2)
            return s ? "Int16"_L1 : "UInt16"_L1;
        else if constexpr (sizeof(T) == 4)
            return s ? "Int"_L1 : "UInt"_L1;
        else
            return s ? "Int64"_L1 : "UInt64"_L1;
    } else if constexpr (std::is_same_v<T, double>)
        return "Double"_L1;
    else if constexpr (std::is_same_v<T, float>)
        return "Float"_L1;
    else if constexpr (std::is_same_v<T, QString> || RawTextEnum<T>)
        return "String"_L1;
    else if constexpr (std::is_same_v<T, QByteArray>)
        return "Data"_L1;
    else if constexpr (std::is_same_v<T, QUuid>)
        return "UUID"_L1;
    else if constexpr (std::is_same_v<T, QDateTime>)
        return "Date"_L1;
    else if constexpr (std::is_same_v<T, QUrl>)
        return "URL"_L1;
    else if constexpr (std::is_same_v<T, QJsonObject>)
        return "Dictionary<String, Any>"_L1;
    else if constexpr (std::is_same_v<T, QJsonArray> || std::is_same_v<T, QStringList>)
        return "Array<Any>"_L1;
    else
        return detail::compilerTypeName<T>();
}

// ---- Generic containers --------------------------------------------------------

template <JsonInteger I> QJsonValue toJson(I value);
template <JsonInteger I> Result<void> fromJson(const QJsonValue &json, I &out);

template <RawTextEnum E> QJsonValue toJson(E value);
template <RawTextEnum E> Result<void> fromJson(const QJsonValue &json, E &out);

// nullopt is null; both null and an absent value read as nullopt.
template <class T> QJsonValue toJson(const std::optional<T> &value);
template <class T> Result<void> fromJson(const QJsonValue &json, std::optional<T> &out);

template <class T> QJsonValue toJson(const std::vector<T> &value);
template <class T> Result<void> fromJson(const QJsonValue &json, std::vector<T> &out);

template <class T> QJsonValue toJson(const QList<T> &value);
template <class T> Result<void> fromJson(const QJsonValue &json, QList<T> &out);

template <class T> QJsonValue toJson(const std::map<QString, T> &value);
template <class T> Result<void> fromJson(const QJsonValue &json, std::map<QString, T> &out);

template <JsonInteger I> QJsonValue toJson(I value)
{
    if constexpr (std::is_unsigned_v<I> && sizeof(I) >= sizeof(qint64)) {
        if (value > quint64(std::numeric_limits<qint64>::max()))
            return QJsonValue(double(value));
    }
    return QJsonValue(qint64(value));
}

template <JsonInteger I> Result<void> fromJson(const QJsonValue &json, I &out)
{
    if constexpr (std::is_unsigned_v<I> && sizeof(I) >= sizeof(qint64)) {
        quint64 value = 0;
        if (auto r = decodeJsonInteger(json, std::numeric_limits<I>::max(), jsonTypeName<I>(), value); !r)
            return r;
        out = I(value);
    } else {
        qint64 value = 0;
        if (auto r = decodeJsonInteger(json, qint64(std::numeric_limits<I>::min()),
                qint64(std::numeric_limits<I>::max()), jsonTypeName<I>(), value);
            !r)
            return r;
        out = I(value);
    }
    return {};
}

Error unknownRawTextError(QLatin1StringView typeName, const QString &text);

template <RawTextEnum E> QJsonValue toJson(E value)
{
    return QJsonValue(QString(toString(value)));
}

template <RawTextEnum E> Result<void> fromJson(const QJsonValue &json, E &out)
{
    if (!json.isString()) {
        if (json.isNull() || json.isUndefined())
            return std::unexpected(valueNotFoundError(jsonTypeName<QString>()));
        return std::unexpected(typeMismatchError(jsonTypeName<QString>(), json));
    }
    const QString text = json.toString();
    const E value = fromString(text, out);
    // fromString answers its fallback for unknown text; only a case whose raw text
    // is exactly this text is accepted.
    if (QString(toString(value)) != text)
        return std::unexpected(unknownRawTextError(detail::compilerTypeName<E>(), text));
    out = value;
    return {};
}

template <class T> QJsonValue toJson(const std::optional<T> &value)
{
    return value ? toJson(*value) : QJsonValue(QJsonValue::Null);
}

template <class T> Result<void> fromJson(const QJsonValue &json, std::optional<T> &out)
{
    if (json.isNull() || json.isUndefined()) {
        out.reset();
        return {};
    }
    out.emplace();
    if (auto r = fromJson(json, *out); !r) {
        out.reset();
        return r;
    }
    return {};
}

namespace detail {
Result<QJsonArray> jsonArray(const QJsonValue &json);
Result<QJsonObject> jsonObject(const QJsonValue &json);

template <class Container> QJsonValue sequenceToJson(const Container &values)
{
    QJsonArray array;
    for (const auto &v : values)
        array.append(toJson(v));
    return array;
}

template <class Container> Result<void> sequenceFromJson(const QJsonValue &json, Container &out)
{
    Result<QJsonArray> array = jsonArray(json);
    if (!array)
        return std::unexpected(std::move(array.error()));
    out.clear();
    out.reserve(array->size());
    qsizetype i = 0;
    for (const QJsonValue element : std::as_const(*array)) {
        out.emplace_back();
        if (auto r = fromJson(element, out.back()); !r)
            return std::unexpected(prependingCodingPath(std::move(r.error()), i));
        ++i;
    }
    return {};
}
} // namespace detail

template <class T> QJsonValue toJson(const std::vector<T> &value)
{
    return detail::sequenceToJson(value);
}

template <class T> Result<void> fromJson(const QJsonValue &json, std::vector<T> &out)
{
    return detail::sequenceFromJson(json, out);
}

template <class T> QJsonValue toJson(const QList<T> &value)
{
    return detail::sequenceToJson(value);
}

template <class T> Result<void> fromJson(const QJsonValue &json, QList<T> &out)
{
    return detail::sequenceFromJson(json, out);
}

template <class T> QJsonValue toJson(const std::map<QString, T> &value)
{
    QJsonObject object;
    for (const auto &[key, v] : value)
        object.insert(key, toJson(v));
    return object;
}

template <class T> Result<void> fromJson(const QJsonValue &json, std::map<QString, T> &out)
{
    Result<QJsonObject> object = detail::jsonObject(json);
    if (!object)
        return std::unexpected(std::move(object.error()));
    out.clear();
    for (auto it = object->constBegin(); it != object->constEnd(); ++it) {
        const QString key = it.key();
        if (auto r = fromJson(it.value(), out[key]); !r)
            return std::unexpected(prependingCodingPath(std::move(r.error()), key));
    }
    return {};
}

// ---- Top level -----------------------------------------------------------------

// Any JSON value, fragments such as `5` or `"x"` included; text that is not JSON
// fails with dataCorrupted "The given data was not valid JSON.".
Result<QJsonValue> parseJson(const QByteArray &data);
// The type of the one JSON value the text holds, checked to its end as
// parseJson checks it but with nothing of it built: telling what a text is
// costs no memory however long its strings or arrays are.
Result<QJsonValue::Type> jsonValueType(const QByteArray &data);

template <class T>
Result<QByteArray> encodeJson(const T &value, JsonOutputFormatting formatting = {},
    JsonDateStrategy dates = JsonDateStrategy::secondsSinceReferenceDate)
{
    JsonCodingScope scope(dates);
    const QJsonValue json = toJson(value);
    if (std::optional<Error> failure = scope.takeEncodingFailure())
        return std::unexpected(std::move(*failure));
    return writeJson(json, formatting);
}

template <class T>
Result<T> decodeJson(
    const QByteArray &data, JsonDateStrategy dates = JsonDateStrategy::secondsSinceReferenceDate)
{
    Result<QJsonValue> json = parseJson(data);
    if (!json)
        return std::unexpected(std::move(json.error()));
    JsonCodingScope scope(dates);
    T value {};
    if (auto r = fromJson(*json, value); !r)
        return std::unexpected(std::move(r.error()));
    return value;
}

} // namespace Vodoziriru
