#pragma once

#include <QString>
#include <QStringView>

// Shortening, padding and repeating texts. Lengths and counts are characters
// (grapheme clusters); a trailing text is never counted against a length.
namespace Vodoziriru {

// The first `length` characters followed by `trailing` when the text is longer;
// otherwise the text. A negative length keeps no characters.
QString truncEnd(QStringView text, qsizetype length, QStringView trailing);
// `trailing` followed by the last `length` characters when the text is longer.
QString truncStart(QStringView text, qsizetype length, QStringView trailing);
// The first and last length / 2 characters (cut toward zero) around
// `trailing` when the text is longer: an odd length keeps one character fewer.
QString truncCenter(QStringView text, qsizetype length, QStringView trailing);

// The text padded with spaces to `length` characters; never shortened.
QString force(QStringView text, qsizetype length);

// The text without its first n characters; a single line feed when n exceeds
// the count.
QString dropFirstCustom(QStringView text, qsizetype n);

// The text without the postfix when it ends with it (compared character by
// character under canonical equivalence).
QString removePostfix(QStringView text, QStringView postfix);

// The text repeated count times; a count of 0 or less gives the empty text.
QString operator*(const QString &text, qsizetype count);
QString operator*(qsizetype count, const QString &text);

} // namespace Vodoziriru
