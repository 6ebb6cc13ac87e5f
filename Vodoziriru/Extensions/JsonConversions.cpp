/*
 * Converts JSON bytes to text and text to string lists; the decoder's error flag is checked
 * because malformed bytes would otherwise pass as replacement characters.
 */
#include "Vodoziriru/Extensions/JsonConversions.h"

#include <QStringDecoder>

namespace Vodoziriru {

Result<QString> jsonText(const QByteArray &data)
{
    QStringDecoder toUtf16(QStringDecoder::Utf8);
    QString text = toUtf16(data);
    if (toUtf16.hasError())
        return std::unexpected(Error::make(0, QStringLiteral("can't convert Data to string")));
    return text;
}

Result<QStringList> asJSONArray(const QString &text)
{
    return decodeFromJson<QStringList>(text);
}

} // namespace Vodoziriru
