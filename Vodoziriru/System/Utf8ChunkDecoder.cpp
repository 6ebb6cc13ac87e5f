/*
 * The decoder's error flag persists, so a failed chunk must reset it before the next one.
 */
#include "Vodoziriru/System/Utf8ChunkDecoder.h"

namespace Vodoziriru {

std::optional<QString> Utf8ChunkDecoder::decode(const QByteArray &chunk)
{
    QString text = m_decoder.decode(chunk);
    if (m_decoder.hasError()) {
        m_decoder.resetState();
        return std::nullopt;
    }
    return text;
}

} // namespace Vodoziriru
