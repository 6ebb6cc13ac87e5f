#pragma once

#include "Vodoziriru/Extensions/Error.h"

#include <QByteArray>
#include <QJsonValue>
#include <QString>
#include <QStringConverter>

#include <optional>
#include <vector>

// Byte data as bytes, text or JSON.
namespace Vodoziriru {

std::vector<quint8> bytes(const QByteArray &data);

// The bytes decoded in the encoding; absent when they are not valid in it
// (including a sequence cut off at the end).
std::optional<QString> string(const QByteArray &data, QStringConverter::Encoding encoding);

struct JsonReadingOptions
{
    // Accept a top-level value that is neither an object nor an array.
    bool fragmentsAllowed = false;
};

// The parsed JSON value, or the parser's error: domain "QJsonParseError", the
// parser's error number as code, its message as description and the byte
// offset under "offset".
Result<QJsonValue> jsonObject(const QByteArray &data, JsonReadingOptions options = {});

} // namespace Vodoziriru
