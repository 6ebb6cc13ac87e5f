#include "Vodoziriru/Extensions/KeyedDecoder.h"

namespace Vodoziriru {

QJsonValue KeyedDecoder::value(QStringView key) const
{
    // A binary search over the stored keys, compared in place: reading an
    // iterator's key() would make a string for every field of every record.
    const auto found = m_object.constFind(key);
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
