#include "Vodoziriru/Extensions/KeyedDecoder.h"

namespace Vodoziriru {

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
