/*
 * Shortens, pads, strips and repeats texts, counting in characters rather than UTF-16 units.
 * Pieces are cut as views through CharacterBoundaries and joined by concat.
 */
#include "Vodoziriru/Extensions/String+Truncation.h"

#include "Vodoziriru/Extensions/Character.h"
#include "Vodoziriru/Extensions/CharacterBoundaries.h"
#include "Vodoziriru/Extensions/StringConcat.h"

#include <algorithm>

namespace Vodoziriru {

// The trailing text comes on top of the length: "abcdef" cut to 3 with "…" gives "abc…", four
// characters. A negative length leaves only the trailing text.
QString truncEnd(QStringView text, qsizetype length, QStringView trailing)
{
    const CharacterBoundaries chars(text);
    if (length >= chars.count())
        return text.toString();
    return concat({ chars.characters(0, std::max<qsizetype>(length, 0)), trailing });
}

QString truncStart(QStringView text, qsizetype length, QStringView trailing)
{
    const CharacterBoundaries chars(text);
    const qsizetype n = chars.count();
    if (length >= n)
        return text.toString();
    return concat({ trailing, chars.characters(n - std::max<qsizetype>(length, 0), n) });
}

QString truncCenter(QStringView text, qsizetype length, QStringView trailing)
{
    const CharacterBoundaries chars(text);
    const qsizetype n = chars.count();
    if (length >= n)
        return text.toString();
    // Halving rounds down, so length 5 on "abcdefgh" keeps two at each end, "ab…gh", and length 1
    // keeps none. As 2h is below n, the two ends cannot overlap.
    const qsizetype h = std::max<qsizetype>(length / 2, 0);
    return concat({ chars.characters(0, h), trailing, chars.characters(n - h, n) });
}

QString force(QStringView text, qsizetype length)
{
    const qsizetype n = characterCount(text);
    if (length <= n)
        return text.toString();
    // Pads only and never cuts: "ab" forced to 5 gets three spaces.
    return concat({ text, QString(length - n, u' ') });
}

QString dropFirstCustom(QStringView text, qsizetype n)
{
    const CharacterBoundaries chars(text);
    // Dropping more than there is gives a line break, but dropping exactly all characters gives an
    // empty text.
    if (n > chars.count())
        return QStringLiteral("\n");
    return chars.characters(std::max<qsizetype>(n, 0), chars.count()).toString();
}

QString removePostfix(QStringView text, QStringView postfix)
{
    const CharacterBoundaries chars(text);
    const qsizetype n = chars.count();
    const qsizetype p = characterCount(postfix);
    if (p == 0 || n < p)
        return text.toString();
    // Whole characters are compared, so the postfix "\n" is not removed from a text ending in CR
    // LF, which is one character.
    if (!canonicallyEqual(chars.characters(n - p, n), postfix))
        return text.toString();
    return chars.characters(0, n - p).toString();
}

QString operator*(const QString &text, qsizetype count)
{
    return count <= 0 ? QString() : text.repeated(count);
}

QString operator*(qsizetype count, const QString &text)
{
    return text * count;
}

} // namespace Vodoziriru
