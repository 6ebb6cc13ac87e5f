#pragma once

#include "Vodoziriru/Extensions/Error.h"

#include <QByteArray>
#include <QDebug>
#include <QLocale>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <concepts>
#include <optional>
#include <type_traits>

// Conversions between texts and the forms around them: UTF-8 bytes, digests,
// C strings, character lists and the text form of describable values. A
// character is an extended grapheme cluster.

namespace Vodoziriru {

// The text's UTF-8 bytes; fails (code 0) when the text has no lossless UTF-8
// form, as with an unpaired surrogate.
Result<QByteArray> asData(const QString &text);

// The 64-byte SHA-512 digest of the text's UTF-8 bytes, or nothing when the
// text has no lossless UTF-8 form.
std::optional<QByteArray> sha512(const QString &text);

// A new text holding the characters of a slice (or of one character).
QString asString(QStringView slice);

// The bytes up to the first NUL as UTF-8; ill-formed sequences become U+FFFD.
QString asString(const char *cString);

// String.validatingUTF8(cString:): the bytes up to the first NUL when they are
// valid UTF-8, else the failure "can't validate cString".
Result<QString> validatingUTF8(const char *cString);

// The characters (grapheme clusters) in order.
QStringList asCharArr(QStringView text);

template <class T>
concept DebugStreamable = requires(QDebug debug, const T &value) { debug << value; };

template <class T>
concept HasToString = requires(const T &value) {
    { value.toString() } -> std::convertible_to<QString>;
};

// The value's description: texts as they are, numbers in their shortest
// decimal form, Booleans as true/false, else the value's own toString() or
// its debug-stream form.
template <class T>
QString asStr(const T &value)
{
    if constexpr (std::is_convertible_v<const T &, QStringView>) {
        return QStringView(value).toString();
    } else if constexpr (std::is_same_v<T, bool>) {
        return value ? QStringLiteral("true") : QStringLiteral("false");
    } else if constexpr (std::is_floating_point_v<T>) {
        return QString::number(value, 'g', QLocale::FloatingPointShortest);
    } else if constexpr (std::is_arithmetic_v<T>) {
        return QString::number(value);
    } else if constexpr (HasToString<T>) {
        return value.toString();
    } else {
        static_assert(DebugStreamable<T>, "the value has no text form");
        QString text;
        QDebug(&text).noquote().nospace() << value;
        return text;
    }
}

} // namespace Vodoziriru
