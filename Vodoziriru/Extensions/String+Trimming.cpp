/*
 * Trims listed characters from the start, the end or both ends of a text. The public functions
 * choose the ends and pass to trimmed, which finds the character positions to keep through
 * keptRange and copies them out. The forms that take one character wrap it in a list first.
 */
#include "Vodoziriru/Extensions/String+Trimming.h"

#include "Vodoziriru/Extensions/CharacterBoundaries.h"
#include "Vodoziriru/Extensions/CharacterSet+AllCharacters.h"

#include <algorithm>

namespace Vodoziriru {

namespace {

bool isMember(QStringView character, const std::vector<Character> &characters)
{
    const Character c { character.toString() };
    return std::ranges::find(characters, c) != characters.end();
}

// The positions [from, to) that remain after trimming.
std::pair<qsizetype, qsizetype> keptRange(
    const CharacterBoundaries &chars, const std::vector<Character> &characters, bool start, bool end)
{
    // The start is trimmed first and the end stops at `from`, so the bounds never cross. With
    // spaces trimmed at both ends, "  a " keeps [2, 3), and three spaces end at [3, 3), an empty
    // text.
    qsizetype from = 0;
    qsizetype to = chars.count();
    while (start && from < to && isMember(chars.character(from), characters))
        ++from;
    while (end && to > from && isMember(chars.character(to - 1), characters))
        --to;
    return { from, to };
}

QString trimmed(QStringView text, const std::vector<Character> &characters, bool start, bool end)
{
    // Nothing can match an empty list, so the boundaries need not be worked out.
    if (characters.empty())
        return text.toString();
    const CharacterBoundaries chars(text);
    const auto [from, to] = keptRange(chars, characters, start, end);
    return chars.characters(from, to).toString();
}

} // namespace

const std::vector<Character> &whitespaceChars()
{
    // Being static, the list lasts until the program ends, so the returned reference can be kept.
    static const std::vector<Character> chars = allCharacters(CharacterSet::whitespacesAndNewlines());
    return chars;
}

QString trimStart(QStringView text, const std::vector<Character> &characters)
{
    return trimmed(text, characters, true, false);
}

QString trimEnd(QStringView text, const std::vector<Character> &characters)
{
    return trimmed(text, characters, false, true);
}

QString trim(QStringView text, const std::vector<Character> &characters)
{
    return trimmed(text, characters, true, true);
}

QString trimStart(QStringView text, const Character &character)
{
    // Wrapping in a vector selects the list overload instead of calling this one again.
    return trimStart(text, std::vector { character });
}

QString trimEnd(QStringView text, const Character &character)
{
    return trimEnd(text, std::vector { character });
}

QString trim(QStringView text, const Character &character)
{
    return trim(text, std::vector { character });
}

} // namespace Vodoziriru
