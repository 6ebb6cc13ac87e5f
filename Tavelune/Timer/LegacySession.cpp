/*
 * Codes a session and its type as JSON and hashes sessions. The type is stored as an integer code,
 * while a session is an object with a date, a duration and that code. Decoding stops at the first
 * field that fails.
 */
#include "Tavelune/Timer/LegacySession.h"

#include "Tavelune/Timer/CodedEnumJson.h"

#include "Vodoziriru/Extensions/KeyedDecoder.h"
#include "Vodoziriru/Extensions/KeyedEncoder.h"

#include <QHashFunctions>

namespace Tavelune {

using namespace Qt::StringLiterals;

QJsonValue toJson(LegacySessionType value)
{
    return codedEnumToJson(value);
}

Vodoziriru::Result<void> fromJson(const QJsonValue &json, LegacySessionType &out)
{
    // A new session type must be added to this list as well, or its stored code will be rejected
    // on reading.
    return codedEnumFromJson(
        json, std::array { LegacySessionType::work, LegacySessionType::break_ }, "LegacySessionType"_L1, out);
}

size_t qHash(const LegacySession &session, size_t seed) noexcept
{
    return qHashMulti(seed, session.date, session.duration, int(session.type));
}

QJsonValue toJson(const LegacySession &value)
{
    Vodoziriru::KeyedEncoder encoder;
    encoder.encode(u"date", value.date);
    encoder.encode(u"duration", value.duration);
    encoder.encode(u"type", value.type);
    return std::move(encoder).object();
}

Vodoziriru::Result<void> fromJson(const QJsonValue &json, LegacySession &out)
{
    Vodoziriru::Result<Vodoziriru::KeyedDecoder> decoder = Vodoziriru::keyedDecoder(json);
    if (!decoder)
        return std::unexpected(std::move(decoder.error()));
    // Filled first and moved out at the end, so a failure leaves `out` untouched.
    LegacySession value;
    if (auto r = decoder->decode(u"date", value.date); !r)
        return r;
    if (auto r = decoder->decode(u"duration", value.duration); !r)
        return r;
    if (auto r = decoder->decode(u"type", value.type); !r)
        return r;
    out = std::move(value);
    return {};
}

} // namespace Tavelune
