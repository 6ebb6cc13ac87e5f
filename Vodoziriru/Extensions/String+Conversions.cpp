/*
 * Turns texts into UTF-8 bytes and SHA-512 digests, and C strings and slices into texts. asData()
 * and sha512() go through one strict encoding helper, so both turn down the same texts. The two
 * C-string readers share their decoder flags: asString() keeps the substitutes that decoding
 * writes, while validatingUTF8() looks at the decoder's error state and fails.
 */
#include "Vodoziriru/Extensions/String+Conversions.h"

#include <QCryptographicHash>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QTextBoundaryFinder>

namespace Vodoziriru {

namespace {

// Lossless: fails on what UTF-8 cannot carry instead of writing a substitute.
std::optional<QByteArray> utf8Bytes(const QString &text)
{
    // Stateless makes a high surrogate at the very end an error instead of state kept for a next
    // chunk.
    QStringEncoder encoder(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    QByteArray bytes = encoder(text);
    // The encoding runs when the encoder's result converts to QByteArray, so the error state must
    // be read after that.
    if (encoder.hasError())
        return std::nullopt;
    return bytes;
}

// An initial byte-order mark is content here, not a marker to drop.
constexpr auto kDecoderFlags = QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom;

} // namespace

Result<QByteArray> asData(const QString &text)
{
    auto bytes = utf8Bytes(text);
    if (!bytes)
        return wtf(QStringLiteral("can't convert string to data: ") + text);
    return std::move(*bytes);
}

std::optional<QByteArray> sha512(const QString &text)
{
    const auto bytes = utf8Bytes(text);
    if (!bytes)
        return std::nullopt;
    return QCryptographicHash::hash(*bytes, QCryptographicHash::Sha512);
}

QString asString(QStringView slice)
{
    return slice.toString();
}

QString asString(const char *cString)
{
    if (!cString)
        return {};
    QStringDecoder decoder(QStringConverter::Utf8, kDecoderFlags);
    return decoder(QByteArrayView(cString, qstrlen(cString)));
}

Result<QString> validatingUTF8(const char *cString)
{
    // qstrlen() gives 0 for null, so without this test null would pass as a valid empty text.
    if (!cString)
        return wtf(QStringLiteral("can't validate cString"));
    QStringDecoder decoder(QStringConverter::Utf8, kDecoderFlags);
    QString text = decoder(QByteArrayView(cString, qstrlen(cString)));
    if (decoder.hasError())
        return wtf(QStringLiteral("can't validate cString"));
    return text;
}

QStringList asCharArr(QStringView text)
{
    QStringList characters;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype start = 0;
    // An empty text gives an empty list. "e", U+0301, "a" has boundaries at 2 and 3 and gives two
    // entries.
    while (finder.toNextBoundary() != -1) {
        const qsizetype end = finder.position();
        characters.append(text.sliced(start, end - start).toString());
        start = end;
    }
    return characters;
}

} // namespace Vodoziriru
