/*
 * Packs and unpacks raw DEFLATE data in memory with zlib. Compression reserves the largest
 * possible result and finishes in one call, while inflation runs in a loop that enlarges its
 * output up to the caller's capacity. Both release the zlib state before they judge the result.
 */
#include "Tavelune/Stats/RawDeflate.h"

#include <zlib.h>

#include <algorithm>

namespace Tavelune::RawDeflate {

std::optional<QByteArray> compress(const QByteArray &bytes)
{
    z_stream z {};
    // Negative window bits select the raw form without header or trailer, so inflate has to use
    // the same sign.
    if (deflateInit2(&z, Z_DEFAULT_COMPRESSION, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        return std::nullopt;
    QByteArray out;
    // With this upper bound for the output, a single Z_FINISH call can reach the end of the
    // stream.
    out.resize(qsizetype(deflateBound(&z, uLong(bytes.size()))));
    z.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(bytes.constData()));
    z.avail_in = uInt(bytes.size());
    z.next_out = reinterpret_cast<Bytef *>(out.data());
    z.avail_out = uInt(out.size());
    const int rc = deflate(&z, Z_FINISH);
    const qsizetype produced = qsizetype(z.total_out);
    deflateEnd(&z);
    if (rc != Z_STREAM_END)
        return std::nullopt;
    out.truncate(produced);
    return out;
}

qsizetype inflate(const QByteArray &input, qsizetype skipping, QByteArray &out, qsizetype capacity)
{
    if (skipping >= input.size() || capacity <= 0)
        return 0;
    z_stream z {};
    if (inflateInit2(&z, -15) != Z_OK)
        return 0;
    z.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(input.constData() + skipping));
    z.avail_in = uInt(input.size() - skipping);
    // Grow the output as the stream goes, so a small backup needs little memory
    // and a bomb stops at the capacity.
    out.resize(std::min<qsizetype>(capacity, std::max<qsizetype>(input.size() * 4, 1 << 16)));
    qsizetype produced = 0;
    int rc = Z_OK;
    for (;;) {
        // Resizing can move the buffer, so the output pointer is worked out again on each pass.
        z.next_out = reinterpret_cast<Bytef *>(out.data() + produced);
        z.avail_out = uInt(out.size() - produced);
        rc = ::inflate(&z, Z_NO_FLUSH);
        produced = out.size() - qsizetype(z.avail_out);
        // Z_BUF_ERROR only means that no progress was possible, so the checks below decide whether
        // more room helps.
        if (rc == Z_STREAM_END || (rc != Z_OK && rc != Z_BUF_ERROR))
            break;
        if (z.avail_out != 0)
            break; // input used up before the end of the stream
        if (produced >= capacity)
            break;
        out.resize(std::min<qsizetype>(capacity, out.size() * 2));
    }
    inflateEnd(&z);
    if (rc == Z_STREAM_END || produced >= capacity) {
        out.truncate(produced);
        return produced;
    }
    out.clear();
    return 0;
}

} // namespace Tavelune::RawDeflate
