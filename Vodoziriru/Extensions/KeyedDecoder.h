#pragma once

#include "Vodoziriru/Extensions/JsonCoding.h"

#include <QJsonObject>
#include <QStringView>

namespace Vodoziriru {

// Reads the fields of one JSON object. It shares the object's data (no copy of
// its contents) and is cheap enough to make one per record; it remembers where
// the last field was found, so one decoder serves one thread at a time.
// Failures carry the field's key in their coding path.
class KeyedDecoder
{
public:
    explicit KeyedDecoder(QJsonObject object)
        : m_object(std::move(object))
    { }

    const QJsonObject &object() const { return m_object; }
    bool contains(QStringView key) const { return m_object.contains(key); }

    // A required field: an absent key is keyNotFound, null is valueNotFound (for
    // a std::optional target null gives nullopt, an absent key still fails).
    template <class T> [[nodiscard]] Result<void> decode(QStringView key, T &out) const;

    // An optional field: absent or null gives nullopt; anything else must decode.
    template <class T>
    [[nodiscard]] Result<void> decodeIfPresent(QStringView key, std::optional<T> &out) const;

    // The lenient field: a missing, null or unusable value (keyNotFound,
    // valueNotFound, dataCorrupted, from any depth of the value) gives a copy of
    // defaultValue; a value of the wrong JSON type (typeMismatch) and every other
    // error fail unchanged.
    template <class T> [[nodiscard]] Result<T> decode(QStringView key, const T &defaultValue) const;

private:
    // The value under key, Undefined when absent.
    QJsonValue value(QStringView key) const;

    QJsonObject m_object;
};

// The keyed view of a value: valueNotFound for null, typeMismatch for anything
// else that is not an object.
Result<KeyedDecoder> keyedDecoder(const QJsonValue &json);

// The lenient field read from a value that should hold an object: fails with the
// keyedDecoder() error when it does not, before any field is read.
template <class T>
[[nodiscard]] Result<T> decode(const QJsonValue &json, QStringView key, const T &defaultVal);

// True for the kinds that the lenient field decoding turns into the default.
bool isToleratedDecodingFailure(const Error &error);

template <class T> Result<void> KeyedDecoder::decode(QStringView key, T &out) const
{
    const QJsonValue value = this->value(key);
    if (value.isUndefined())
        return std::unexpected(keyNotFoundError(key));
    if constexpr (!detail::IsOptional<T>::value && !std::is_same_v<T, QJsonValue>) {
        if (value.isNull())
            return std::unexpected(prependingCodingPath(valueNotFoundError(jsonTypeName<T>()), key));
    }
    if (auto r = fromJson(value, out); !r)
        return std::unexpected(prependingCodingPath(std::move(r.error()), key));
    return {};
}

template <class T> Result<void> KeyedDecoder::decodeIfPresent(QStringView key, std::optional<T> &out) const
{
    const QJsonValue value = this->value(key);
    if (auto r = fromJson(value, out); !r)
        return std::unexpected(prependingCodingPath(std::move(r.error()), key));
    return {};
}

template <class T> Result<T> KeyedDecoder::decode(QStringView key, const T &defaultValue) const
{
    auto value = [&] {
        if constexpr (std::is_default_constructible_v<T>)
            return T {};
        else
            return T(defaultValue);
    }();
    if (auto r = decode(key, value); !r) {
        if (isToleratedDecodingFailure(r.error()))
            return defaultValue;
        return std::unexpected(std::move(r.error()));
    }
    return value;
}

template <class T> Result<T> decode(const QJsonValue &json, QStringView key, const T &defaultVal)
{
    Result<KeyedDecoder> decoder = keyedDecoder(json);
    if (!decoder)
        return std::unexpected(std::move(decoder.error()));
    return decoder->decode(key, defaultVal);
}

} // namespace Vodoziriru
