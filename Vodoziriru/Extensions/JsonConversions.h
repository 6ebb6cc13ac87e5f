#pragma once

#include "Vodoziriru/Extensions/JavaScriptISO8601DateFormatter.h"
#include "Vodoziriru/Extensions/JsonCoding.h"

#include <QString>
#include <QStringList>

#include <optional>

// The short forms for turning codable values into JSON bytes or text and text
// back into values. Each call codes with fresh settings: dates as seconds since
// 2001-01-01T00:00:00Z unless the name says otherwise, data as Base64.
namespace Vodoziriru {

// The UTF-8 text of JSON bytes; fails with "can't convert Data to string".
Result<QString> jsonText(const QByteArray &data);

template <class T> Result<QByteArray> asJsonData(const T &value, JsonOutputFormatting formatting = {})
{
    return encodeJson(value, formatting);
}

template <class T> Result<QString> asJson(const T &value, JsonOutputFormatting formatting = {})
{
    Result<QByteArray> data = asJsonData(value, formatting);
    if (!data)
        return std::unexpected(std::move(data.error()));
    return jsonText(*data);
}

// Compact text with dates as "2024-05-01T12:30:05.123Z".
template <class T> Result<QString> asJsonISO8601(const T &value)
{
    Result<QByteArray> data = encodeJson(value, {}, JsonDateStrategy::javaScriptISO8601);
    if (!data)
        return std::unexpected(std::move(data.error()));
    return jsonText(*data);
}

// A list as one compact JSON array.
template <class List> Result<QString> asJSONString(const List &array)
{
    return asJson(array);
}

// A dictionary as compact JSON text, or nothing when it cannot be encoded.
template <class Dictionary> std::optional<QString> asJSONStr(const Dictionary &dict)
{
    Result<QString> text = asJson(dict);
    if (!text)
        return std::nullopt;
    return std::move(*text);
}

// As asJSONStr(), but an encoding failure is an error; text that is not UTF-8 is nothing.
template <class Dictionary> Result<std::optional<QString>> asJSONStrR(const Dictionary &dict)
{
    Result<QByteArray> data = asJsonData(dict);
    if (!data)
        return std::unexpected(std::move(data.error()));
    Result<QString> text = jsonText(*data);
    if (!text)
        return std::optional<QString>();
    return std::optional<QString>(std::move(*text));
}

template <class T> Result<T> decodeFromJson(const QString &text)
{
    return decodeJson<T>(text.toUtf8());
}

// A JSON array whose elements are all strings.
Result<QStringList> asJSONArray(const QString &text);

} // namespace Vodoziriru
