/*
 * Reads a whole WAV file into memory and walks its RIFF chunks up to the data chunk, whose samples
 * it returns in native byte order. A matching format chunk has to come before the data, or the
 * result is none.
 */
#include "Tavelune/Sound/LoopFile.h"

#include <QFile>
#include <QtEndian>

namespace Tavelune {

namespace {

quint32 le32(const QByteArray &bytes, qsizetype at)
{
    return qFromLittleEndian<quint32>(bytes.constData() + at);
}

quint16 le16(const QByteArray &bytes, qsizetype at)
{
    return qFromLittleEndian<quint16>(bytes.constData() + at);
}

} // namespace

std::optional<std::vector<qint16>> readLoopFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray bytes = file.readAll();
    if (bytes.size() < 12 || !bytes.startsWith("RIFF") || bytes.mid(8, 4) != "WAVE")
        return std::nullopt;
    bool formatOk = false;
    qsizetype at = 12;
    while (at + 8 <= bytes.size()) {
        const QByteArray id = bytes.mid(at, 4);
        const qsizetype size = qsizetype(le32(bytes, at + 4));
        const qsizetype body = at + 8;
        if (size > bytes.size() - body)
            return std::nullopt;
        if (id == "fmt " && size >= 16) {
            // Format tag 1 is PCM.
            formatOk = le16(bytes, body) == 1 && le16(bytes, body + 2) == 2 && le32(bytes, body + 4) == 44100
                && le16(bytes, body + 14) == 16;
        } else if (id == "data") {
            const qsizetype samples = size / qsizetype(sizeof(qint16));
            if (!formatOk || samples < 2)
                return std::nullopt;
            // A half frame at the end is dropped, so left and right stay paired: 7 samples give 6.
            std::vector<qint16> out(size_t(samples - samples % 2));
            for (size_t i = 0; i < out.size(); ++i)
                out[i] = qFromLittleEndian<qint16>(bytes.constData() + body + qsizetype(2 * i));
            return out;
        }
        // RIFF pads chunks to an even length without counting the pad byte: a 5-byte chunk with
        // its body at 20 puts the next header at 26.
        at = body + size + (size & 1);
    }
    return std::nullopt;
}

} // namespace Tavelune
