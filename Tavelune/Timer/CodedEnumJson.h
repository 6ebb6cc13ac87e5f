#pragma once

#include "Vodoziriru/Extensions/JsonCoding.h"

#include <QJsonValue>
#include <QLatin1StringView>

#include <array>
#include <limits>
#include <utility>

namespace Tavelune {

// JSON coding of enumerations stored as integer codes (their underlying values):
// a number that is no code of the type is dataCorrupted, another JSON kind a
// typeMismatch.
template <class E> QJsonValue codedEnumToJson(E value)
{
    return QJsonValue(qint64(std::to_underlying(value)));
}

template <class E, size_t N>
Vodoziriru::Result<void> codedEnumFromJson(
    const QJsonValue &json, const std::array<E, N> &cases, QLatin1StringView typeName, E &out)
{
    qint64 code = 0;
    if (auto r = Vodoziriru::decodeJsonInteger(json, std::numeric_limits<int>::min(),
            std::numeric_limits<int>::max(), QLatin1StringView("Int"), code);
        !r)
        return r;
    for (const E c : cases) {
        if (qint64(std::to_underlying(c)) == code) {
            out = c;
            return {};
        }
    }
    return std::unexpected(Vodoziriru::dataCorruptedError(
        QStringLiteral("Cannot initialize %1 from invalid Int value %2").arg(typeName).arg(code)));
}

} // namespace Tavelune
