#pragma once

#include "Vodoziriru/Extensions/Error.h"

#include <QJsonParseError>
#include <QJsonValue>
#include <QLatin1StringView>
#include <QString>

#include <optional>

namespace Vodoziriru {

// Why a JSON value could not become the requested type. The lenient field
// decoding tells tolerated failures (everything but typeMismatch) from fatal ones
// by this kind, wherever inside the field's value the failure arose.
enum class DecodingErrorKind {
    typeMismatch, // the value has another JSON type than the target expects
    valueNotFound, // a value is required but null is stored
    keyNotFound, // the key is absent from the object
    dataCorrupted, // the right JSON type, content the target rejects (or not JSON at all)
};

// Why a value could not be written as JSON.
enum class EncodingErrorKind {
    invalidValue, // a non-finite number, an invalid date
};

inline constexpr auto DecodingErrorDomain = "Vodoziriru.DecodingError";
inline constexpr auto EncodingErrorDomain = "Vodoziriru.EncodingError";
// User-info key of the dotted path to the failing value, such as "sessions[3].startedAt".
inline constexpr auto CodingPathKey = "codingPath";

// A decoding error: domain DecodingErrorDomain, code the kind's value, the debug
// text as description and the coding path in the user info (left out when empty).
Error decodingError(DecodingErrorKind kind, QString codingPath, QString debugDescription);
std::optional<DecodingErrorKind> decodingErrorKind(const Error &error);

Error encodingError(EncodingErrorKind kind, QString codingPath, QString debugDescription);
std::optional<EncodingErrorKind> encodingErrorKind(const Error &error);

// The coding path of a decoding or encoding error; empty for the top level and other errors.
QString codingPath(const Error &error);

// The same error with a key or an array index ("[i]") put in front of its coding
// path, as a failure travels out of a container. Other errors pass unchanged.
Error prependingCodingPath(Error error, QStringView key);
Error prependingCodingPath(Error error, qsizetype index);

// The errors with the decoders' usual texts. Type names are the ones people know
// from the stored form: "Int", "String", "Dictionary<String, Any>" and so on.
Error typeMismatchError(QLatin1StringView expectedType, const QJsonValue &found);
Error valueNotFoundError(QLatin1StringView expectedType);
Error keyNotFoundError(QStringView key);
Error dataCorruptedError(QString debugDescription);
// dataCorrupted "The given data was not valid JSON.", with the reader's reason and offset in the user info.
Error jsonSyntaxError(const QJsonParseError &error);

// "a string", "a number", "a dictionary", ...: how a found JSON value is named in texts.
QLatin1StringView jsonValueKindName(const QJsonValue &value);

} // namespace Vodoziriru
