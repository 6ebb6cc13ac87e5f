/*
 * Turns byte data into a byte vector, text in a chosen encoding, or a JSON value. Invalid text
 * gives no value, while JSON failures carry the parser's code, message and offset.
 */
#include "Vodoziriru/Extensions/Data+Conversions.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>

namespace Vodoziriru {

namespace {

Error parseError(QJsonParseError::ParseError code, const QString &message, qint64 offset)
{
    return Error(QStringLiteral("QJsonParseError"), code,
        { { QString::fromLatin1(NSLocalizedDescriptionKey), message },
            { QStringLiteral("offset"), offset } });
}

} // namespace

std::vector<quint8> bytes(const QByteArray &data)
{
    return std::vector<quint8>(data.begin(), data.end());
}

std::optional<QString> string(const QByteArray &data, QStringConverter::Encoding encoding)
{
    // Stateless reports a truncated final sequence as an error. A leading byte order mark is
    // dropped here, unlike in asString for byte data, which asks to keep it.
    QStringDecoder decoder(encoding, QStringConverter::Flag::Stateless);
    QString text = decoder.decode(data);
    if (decoder.hasError())
        return std::nullopt;
    return text;
}

Result<QJsonValue> jsonObject(const QByteArray &data, JsonReadingOptions options)
{
    QJsonParseError error;
    if (!options.fragmentsAllowed) {
        const QJsonDocument document = QJsonDocument::fromJson(data, &error);
        if (error.error != QJsonParseError::NoError)
            return std::unexpected(parseError(error.error, error.errorString(), error.offset));
        // After a successful parse the top level is an array or an object, so testing for one
        // settles the other.
        return document.isArray() ? QJsonValue(document.array()) : QJsonValue(document.object());
    }
    // Any single value parses as the only element of an array around it.
    const QJsonDocument document = QJsonDocument::fromJson('[' + data + ']', &error);
    // The added bracket shifts offsets by one: an error at 5 in the wrapped text is reported as 4,
    // and never below 0.
    if (error.error != QJsonParseError::NoError)
        return std::unexpected(parseError(error.error, error.errorString(), std::max(0, error.offset - 1)));
    const QJsonArray wrapped = document.array();
    // Wrapping lets through input that is not exactly one value. Empty input becomes [] and is
    // reported as an illegal value; "1,2" becomes [1,2] and is reported as trailing garbage. Both
    // give offset 0.
    if (wrapped.size() != 1)
        return std::unexpected(
            parseError(wrapped.isEmpty() ? QJsonParseError::IllegalValue : QJsonParseError::GarbageAtEnd,
                wrapped.isEmpty() ? QStringLiteral("illegal value")
                                  : QStringLiteral("garbage at the end of the document"),
                0));
    return wrapped.first();
}

} // namespace Vodoziriru
