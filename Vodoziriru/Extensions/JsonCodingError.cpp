/*
 * Builds the coding errors and reads them back, with the kind stored as the error code and the
 * path kept in the user info. The factories for usual failures start with an empty path. As a
 * failure leaves nested containers, each prependingCodingPath() call puts one more component in
 * front, innermost first. The readers check the domain before they trust a code or path, so errors
 * from elsewhere give nothing back.
 */
#include "Vodoziriru/Extensions/JsonCodingError.h"

using namespace Qt::StringLiterals;

namespace Vodoziriru {

static Error codingError(const char *domain, qint64 code, QString codingPath, QString debugDescription)
{
    // The description sits under the platform's localized description key, next to the path, so
    // both travel in one map.
    QVariantMap info { { QString::fromLatin1(NSLocalizedDescriptionKey), std::move(debugDescription) } };
    if (!codingPath.isEmpty())
        info.insert(QString::fromLatin1(CodingPathKey), std::move(codingPath));
    return Error(QString::fromLatin1(domain), code, std::move(info));
}

static bool isCodingError(const Error &error)
{
    return error.domain() == QLatin1StringView(DecodingErrorDomain)
        || error.domain() == QLatin1StringView(EncodingErrorDomain);
}

Error decodingError(DecodingErrorKind kind, QString codingPath, QString debugDescription)
{
    return codingError(DecodingErrorDomain, qint64(kind), std::move(codingPath), std::move(debugDescription));
}

// The kind is returned for a listed code alone. An unknown number in the right domain gives
// nullopt instead of being cast to an enumerator that does not exist.
std::optional<DecodingErrorKind> decodingErrorKind(const Error &error)
{
    if (error.domain() != QLatin1StringView(DecodingErrorDomain))
        return std::nullopt;
    switch (error.code()) {
    case qint64(DecodingErrorKind::typeMismatch):
    case qint64(DecodingErrorKind::valueNotFound):
    case qint64(DecodingErrorKind::keyNotFound):
    case qint64(DecodingErrorKind::dataCorrupted):
        return DecodingErrorKind(error.code());
    }
    return std::nullopt;
}

Error encodingError(EncodingErrorKind kind, QString codingPath, QString debugDescription)
{
    return codingError(EncodingErrorDomain, qint64(kind), std::move(codingPath), std::move(debugDescription));
}

std::optional<EncodingErrorKind> encodingErrorKind(const Error &error)
{
    if (error.domain() != QLatin1StringView(EncodingErrorDomain)
        || error.code() != qint64(EncodingErrorKind::invalidValue))
        return std::nullopt;
    return EncodingErrorKind(error.code());
}

// The domain test comes first, so another error that happens to use the same user-info key is not
// taken for one with a coding path.
QString codingPath(const Error &error)
{
    if (!isCodingError(error))
        return {};
    return error.userInfo().value(QString::fromLatin1(CodingPathKey)).toString();
}

// Components arrive from the inside out: "startedAt", then index 3, then "sessions" gives
// "startedAt", "[3].startedAt" and finally "sessions[3].startedAt". A dot is left out before a
// bracket and when there is no path yet.
static Error prepending(Error error, const QString &component)
{
    if (!isCodingError(error))
        return error;
    const QString key = QString::fromLatin1(CodingPathKey);
    QVariantMap info = error.userInfo();
    // A missing entry converts to an empty string, so an error without a path takes the first
    // branch.
    const QString rest = info.value(key).toString();
    if (rest.isEmpty())
        info.insert(key, component);
    else if (rest.startsWith(u'['))
        info.insert(key, component + rest);
    else
        info.insert(key, component + u'.' + rest);
    return Error(error.domain(), error.code(), std::move(info));
}

Error prependingCodingPath(Error error, QStringView key)
{
    return prepending(std::move(error), key.toString());
}

Error prependingCodingPath(Error error, qsizetype index)
{
    return prepending(std::move(error), u'[' + QString::number(index) + u']');
}

QLatin1StringView jsonValueKindName(const QJsonValue &value)
{
    switch (value.type()) {
    case QJsonValue::Null:
        return "null"_L1;
    case QJsonValue::Bool:
        return "a bool"_L1;
    case QJsonValue::Double:
        return "a number"_L1;
    case QJsonValue::String:
        return "a string"_L1;
    case QJsonValue::Array:
        return "an array"_L1;
    case QJsonValue::Object:
        return "a dictionary"_L1;
    // Undefined, as a lookup of an absent key returns it, leaves the switch and is named
    // "nothing".
    case QJsonValue::Undefined:
        break;
    }
    return "nothing"_L1;
}

// For "Int" and a stored string the text reads "Expected to decode Int but found a string
// instead."
Error typeMismatchError(QLatin1StringView expectedType, const QJsonValue &found)
{
    return decodingError(DecodingErrorKind::typeMismatch, {},
        u"Expected to decode %1 but found %2 instead."_s.arg(expectedType, jsonValueKindName(found)));
}

Error valueNotFoundError(QLatin1StringView expectedType)
{
    return decodingError(DecodingErrorKind::valueNotFound, {},
        u"Expected %1 value but found null instead."_s.arg(expectedType));
}

Error keyNotFoundError(QStringView key)
{
    return decodingError(
        DecodingErrorKind::keyNotFound, {}, u"No value associated with key \"%1\"."_s.arg(key));
}

Error dataCorruptedError(QString debugDescription)
{
    return decodingError(DecodingErrorKind::dataCorrupted, {}, std::move(debugDescription));
}

// The general description stays the same for each syntax error; the parser's own reason goes into
// a separate entry, which needs the error rebuilt with the extended map.
Error jsonSyntaxError(const QJsonParseError &error)
{
    Error failure = dataCorruptedError(u"The given data was not valid JSON."_s);
    QVariantMap info = failure.userInfo();
    info.insert(u"parseError"_s, u"%1 at offset %2"_s.arg(error.errorString()).arg(error.offset));
    return Error(failure.domain(), failure.code(), std::move(info));
}

} // namespace Vodoziriru
