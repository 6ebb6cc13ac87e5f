#pragma once

#include <QByteArray>

#include <optional>

namespace Tavelune {

// Raw DEFLATE streams (no zlib header or trailer), the form of the compressed
// statistics backups.
namespace RawDeflate {

std::optional<QByteArray> compress(const QByteArray &bytes);

// Inflates the stream that starts `skipping` bytes into `input`, producing at
// most `capacity` bytes into `out`. Returns the number of bytes produced: 0 when
// the stream is damaged or incomplete; `capacity` when the output reached it,
// whether or not the stream would have gone on. Bytes after the end of the
// stream (such as a zlib trailer) are ignored.
qsizetype inflate(const QByteArray &input, qsizetype skipping, QByteArray &out, qsizetype capacity);

} // namespace RawDeflate
} // namespace Tavelune
