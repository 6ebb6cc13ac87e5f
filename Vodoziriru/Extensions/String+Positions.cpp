/*
 * Reads, cuts and replaces parts of a text addressed by character position. A CharacterBoundaries
 * built for the text supplies the character count and maps positions to UTF-16 offsets, in which
 * QString does the actual replacing. The functions differ in how they treat bounds outside the
 * text: some clamp them, the UTF-16 forms of at and replaceAt refuse them, and unsafe passes them
 * on as they are. The boundaries describe the text as it was when they were built, so replaceAt
 * takes its offsets before it changes the text.
 */
#include "Vodoziriru/Extensions/String+Positions.h"

#include "Vodoziriru/Extensions/CharacterBoundaries.h"

#include <algorithm>

namespace Vodoziriru {

namespace {

// A reversed range becomes empty at its lower bound instead of crossing: with 10 characters, {5,
// 2} gives {5, 5} and {-3, 4} gives {0, 4}.
IndexRange clamped(IndexRange range, qsizetype count)
{
    const qsizetype lo = std::clamp<qsizetype>(range.lowerBound, 0, count);
    const qsizetype hi = std::clamp<qsizetype>(range.upperBound, 0, count);
    return { lo, std::max(lo, hi) };
}

// The UTF-16 range as character boundaries within the text, if it is one.
std::optional<IndexRange> utf16Bounds(const CharacterBoundaries &chars, Utf16Range range)
{
    if (range.location < 0 || range.length < 0 || range.end() > chars.text().size())
        return std::nullopt;
    // An offset inside a character, such as between the two halves of a surrogate pair, has no
    // position.
    if (!chars.position(range.location) || !chars.position(range.end()))
        return std::nullopt;
    // This IndexRange holds UTF-16 offsets, not character positions, so callers apply it to the
    // text directly.
    return IndexRange { range.location, range.end() };
}

QStringView slice(QStringView text, qsizetype lo, qsizetype hi)
{
    const CharacterBoundaries chars(text);
    return chars.characters(lo, hi);
}

} // namespace

QString at(QStringView text, qsizetype i)
{
    // An outside position clamps to an empty range: in a text of 3 characters, 5 gives {3, 3} and
    // -1 gives {0, 0}.
    return at(text, IndexRange { i, i + 1 });
}

QString at(QStringView text, IndexRange range)
{
    const CharacterBoundaries chars(text);
    const IndexRange r = clamped(range, chars.count());
    return chars.characters(r.lowerBound, r.upperBound).toString();
}

QString at(QStringView text, Utf16Range range)
{
    const CharacterBoundaries chars(text);
    const auto r = utf16Bounds(chars, range);
    return r ? text.sliced(r->lowerBound, r->count()).toString() : QString();
}

void replaceAt(QString &text, qsizetype i, QStringView with)
{
    const CharacterBoundaries chars(text);
    Q_ASSERT_X(i >= 0 && i < chars.count(), "replaceAt", "position outside the text");
    // Where assertions are compiled out, a position outside the text leaves it unchanged.
    if (i < 0 || i >= chars.count())
        return;
    const qsizetype from = chars.offset(i);
    // Both offsets are worked out before the text changes; afterwards chars no longer describes
    // it.
    text.replace(from, chars.offset(i + 1) - from, with.data(), with.size());
}

void replaceAt(QString &text, IndexRange range, QStringView with)
{
    const CharacterBoundaries chars(text);
    const IndexRange r = clamped(range, chars.count());
    const qsizetype from = chars.offset(r.lowerBound);
    text.replace(from, chars.offset(r.upperBound) - from, with.data(), with.size());
}

void replaceAt(QString &text, Utf16Range range, QStringView with)
{
    const CharacterBoundaries chars(text);
    if (const auto r = utf16Bounds(chars, range))
        text.replace(r->lowerBound, r->count(), with.data(), with.size());
}

QString substringFrom(QStringView text, qsizetype from)
{
    const CharacterBoundaries chars(text);
    return chars.characters(std::clamp<qsizetype>(from, 0, chars.count()), chars.count()).toString();
}

QString first(QStringView text, qsizetype n)
{
    const CharacterBoundaries chars(text);
    return chars.characters(0, std::clamp<qsizetype>(n, 0, chars.count())).toString();
}

QString substringTo(QStringView text, qsizetype to)
{
    // The position `to` is itself excluded: 2 keeps positions 0 and 1.
    return first(text, to);
}

QStringView unsafe(QStringView text, IndexRange range)
{
    return slice(text, range.lowerBound, range.upperBound);
}

QStringView unsafe(QStringView text, ClosedIndexRange range)
{
    // The closed upper bound becomes an exclusive one: {1, 3} is cut as 1 up to 4.
    return slice(text, range.lowerBound, range.upperBound + 1);
}

QStringView safe(QStringView text, IndexRange range)
{
    const CharacterBoundaries chars(text);
    const qsizetype lo = std::max<qsizetype>(range.lowerBound, 0);
    const qsizetype hi = std::min(range.upperBound, chars.count());
    // The lower bound is only raised and the upper one only lowered, so they can cross: {7, 9} in
    // 3 characters gives lo 7 and hi 3.
    if (lo >= chars.count() || hi < 0 || hi < lo)
        return text.first(0);
    return chars.characters(lo, hi);
}

QStringView safe(QStringView text, ClosedIndexRange range)
{
    const CharacterBoundaries chars(text);
    const qsizetype lo = std::max<qsizetype>(range.lowerBound, 0);
    // For an empty text this is at most -1, which the test below turns into an empty slice.
    const qsizetype hi = std::min(range.upperBound, chars.count() - 1);
    if (lo >= chars.count() || hi < 0 || hi < lo)
        return text.first(0);
    return chars.characters(lo, hi + 1);
}

std::optional<QStringView> getSubstring(QStringView text, qsizetype location, qsizetype length)
{
    const CharacterBoundaries chars(text);
    const qsizetype n = chars.count();
    if ((location < 0 && length < 0) || location > n)
        return std::nullopt;
    // Only the location is raised, the length stays whole: location -2 with length 3 gives
    // positions 0 to 2, not just 0.
    location = std::max<qsizetype>(location, 0);
    if (location + length <= n)
        return chars.characters(location, location + std::max<qsizetype>(length, 0));
    return chars.characters(location, n);
}

std::optional<QStringView> getSubstring(QStringView text, Utf16Range range)
{
    // Unlike at and replaceAt, this does not read the range as UTF-16 offsets.
    return getSubstring(text, range.location, range.length);
}

std::optional<Character> character(QStringView text, qsizetype i)
{
    const CharacterBoundaries chars(text);
    if (i < 0 || i >= chars.count())
        return std::nullopt;
    return Character(chars.character(i).toString());
}

} // namespace Vodoziriru
