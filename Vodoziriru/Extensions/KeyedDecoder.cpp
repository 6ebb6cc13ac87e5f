#include "Vodoziriru/Extensions/KeyedDecoder.h"

namespace Vodoziriru {

QJsonValue KeyedDecoder::value(QStringView key) const
{
    // Records mostly read their fields in the object's own sorted order, and
    // checking the next element's key costs half of a search.
    const auto begin = m_object.constBegin();
    if (m_next < m_object.size()) {
        const auto guess = begin + m_next;
        if (guess.key() == key) {
            ++m_next;
            return guess.value();
        }
    }
    const auto found = m_object.constFind(key);
    if (found == m_object.constEnd())
        return QJsonValue(QJsonValue::Undefined);
    m_next = (found - begin) + 1;
    return found.value();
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
