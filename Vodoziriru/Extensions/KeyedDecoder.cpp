#include "Vodoziriru/Extensions/KeyedDecoder.h"

namespace Vodoziriru {

QJsonValue KeyedDecoder::value(QStringView key) const
{
    // A binary search over the stored keys, compared in place (an iterator's
    // key() would make a string for every field of every record). Field names
    // are short ASCII, which the object stores as bytes: searched as Latin-1
    // they compare byte for byte.
    char latin1[32];
    bool ascii = key.size() <= qsizetype(sizeof latin1);
    for (qsizetype i = 0; ascii && i < key.size(); ++i) {
        const char16_t c = key[i].unicode();
        ascii = c < 0x80;
        latin1[i] = char(c);
    }
    const auto found = ascii ? m_object.constFind(QLatin1StringView(latin1, key.size())) : m_object.constFind(key);
    return found == m_object.constEnd() ? QJsonValue(QJsonValue::Undefined) : found.value();
}

Result<KeyedDecoder> keyedDecoder(const QJsonValue &json)
{
    Result<QJsonObject> object = detail::jsonObject(json);
    if (!object)
        return std::unexpected(std::move(object.error()));
    return KeyedDecoder(std::move(*object));
}

bool isToleratedDecodingFailure(const Error &error)
{
    const std::optional<DecodingErrorKind> kind = decodingErrorKind(error);
    return kind && *kind != DecodingErrorKind::typeMismatch;
}

} // namespace Vodoziriru
