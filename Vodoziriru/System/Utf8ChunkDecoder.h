#pragma once

#include <QByteArray>
#include <QString>
#include <QStringDecoder>

#include <optional>

namespace Vodoziriru {

// Turns the chunks of one byte stream into text. The decoder keeps its state
// between chunks, so a character cut at a chunk boundary is completed by the
// next chunk. A chunk that is not valid UTF-8 is dropped whole, and decoding
// starts afresh after it.
class Utf8ChunkDecoder
{
public:
    // The text the chunk completes (possibly empty while a character is still
    // incomplete), or no value when the chunk was dropped.
    std::optional<QString> decode(const QByteArray &chunk);

private:
    QStringDecoder m_decoder { QStringConverter::Utf8 };
};

} // namespace Vodoziriru
