/*
 * Rewrites texts by changing the case of the first letter, filtering scalars or replacing matches.
 * Plain replacements first collect the matches as UTF-16 ranges with ranges() and then build the
 * result in one pass, while regular expressions go through makeRegularExpression and
 * replacingMatches. The in-place functions assign the result of their value-returning
 * counterparts.
 */
#include "Vodoziriru/Extensions/String+Rewriting.h"

#include "Vodoziriru/Extensions/CharacterBoundaries.h"
#include "Vodoziriru/Extensions/RegularExpression.h"
#include "Vodoziriru/Extensions/String+Search.h"
#include "Vodoziriru/Extensions/StringConcat.h"

#include <algorithm>

namespace Vodoziriru {

namespace {

QString firstUpper(const CharacterBoundaries &chars)
{
    // Upper-casing can lengthen the character: "ß" becomes "SS".
    return chars.count() == 0 ? QString() : chars.character(0).toString().toUpper();
}

// Works on scalars, not characters, so a combining mark can be dropped while its base letter
// stays, or the other way round.
template <class Keep> QString filterScalars(QStringView text, Keep keep)
{
    QString out;
    out.reserve(text.size());
    for (char32_t scalar : text.toUcs4()) {
        if (keep(scalar))
            out += QStringView(QChar::fromUcs4(scalar));
    }
    return out;
}

// The ranges must be UTF-16 offsets in ascending order without overlap, as each gap is cut from
// the end of the range before. For "a-b-c" with {1, 2} and {3, 4} replaced by "+", copied goes 0,
// 2, 4 and the result is "a+b+c".
QString replacingRanges(QStringView text, const std::vector<IndexRange> &found, QStringView to)
{
    if (found.empty())
        return text.toString();
    QString out;
    qsizetype copied = 0;
    for (const IndexRange &r : found) {
        out += text.sliced(copied, r.lowerBound - copied);
        out += to;
        copied = r.upperBound;
    }
    out += text.sliced(copied);
    return out;
}

} // namespace

QString capitalizingFirstLetter(QStringView text)
{
    const CharacterBoundaries chars(text);
    return chars.count() == 0 ? QString() : concat({ firstUpper(chars), chars.characters(1, chars.count()) });
}

void capitalizeFirstLetter(QString &text)
{
    text = capitalizingFirstLetter(text);
}

QString capitalizingFirstLetterOnly(QStringView text)
{
    const CharacterBoundaries chars(text);
    if (chars.count() == 0)
        return QString();
    const QString lower = text.toString().toLower();
    // Lower-casing can change lengths, so the boundaries of the original text do not fit the
    // lowered one.
    const CharacterBoundaries lowerChars(lower);
    return concat({ firstUpper(chars),
        lowerChars.characters(std::min<qsizetype>(1, lowerChars.count()), lowerChars.count()) });
}

void capitalizeFirstLetterOnly(QString &text)
{
    text = capitalizingFirstLetterOnly(text);
}

QString filterContains(QStringView text, const CharacterSet &contains)
{
    return filterScalars(text, [&](char32_t s) { return contains.contains(s); });
}

QString filterNotContains(QStringView text, const CharacterSet &notContains)
{
    return filterScalars(text, [&](char32_t s) { return !notContains.contains(s); });
}

QString replacing(QStringView text, QStringView from, QStringView to)
{
    // The literal option compares units without regard to character boundaries, so "e" is also
    // replaced where a combining mark follows it.
    return replacingRanges(text, ranges(text, from, StringCompareOption::literal), to);
}

QString replace(QStringView text, const QString &of, QStringView to)
{
    const QRegularExpression re = makeRegularExpression(of);
    if (!re.isValid())
        return text.toString();
    return replacingMatches(text, re, to);
}

QString replacingAllOf(
    QStringView text, const QStringList &allOf, QStringView to, StringCompareOptions options)
{
    std::vector<std::pair<qsizetype, QString>> members;
    for (const QString &m : allOf)
        members.emplace_back(characterCount(m), m);
    // Only the character count is compared, so the stable sort keeps ties in order. Longest first
    // matters when members overlap: "a" and "ab" replaced by "-" turn "abc" into "-c", whereas "a"
    // first would leave "-bc". For regular expressions the count is that of the pattern, not of
    // its matches.
    std::ranges::stable_sort(members, std::greater {}, &std::pair<qsizetype, QString>::first);

    QString current = text.toString();
    for (const auto &[length, member] : members) {
        // Of the other options, only case insensitivity reaches the expression.
        if (options & StringCompareOption::regularExpression) {
            const QRegularExpression re
                = makeRegularExpression(member, options.testFlag(StringCompareOption::caseInsensitive));
            // An invalid expression skips just this member; the others still apply.
            if (re.isValid())
                current = replacingMatches(current, re, to);
        } else {
            current = replacingRanges(current, ranges(current, member, options), to);
        }
    }
    return current;
}

QString replacingAllSymbolsIn(QStringView text, QStringView allSymbolsIn, QStringView to)
{
    const CharacterBoundaries chars(text);
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < chars.count(); ++i) {
        const QStringView c = chars.character(i);
        // The search runs the other way round: the text's character is looked for in the symbols.
        // It matches whole characters, so "e" is not found in symbols that hold only "é".
        if (rangeOf(allSymbolsIn, c))
            out += to;
        else
            out += c;
    }
    return out;
}

} // namespace Vodoziriru
