/*
 * Answers prefix, suffix and containment questions by asking rangeOf() for a match, and equality
 * questions through canonicallyEqual(). The list tests apply the single test to one candidate
 * after another. An empty prefix, suffix or part counts as present in any text, so one empty
 * candidate makes startsWithOneOf(), endsWithOneOf() and containsOneOf() true.
 */
#include "Vodoziriru/Extensions/String+MultiTests.h"

#include "Vodoziriru/Extensions/Character.h"
#include "Vodoziriru/Extensions/String+Search.h"

#include <algorithm>

namespace Vodoziriru {

namespace {

bool occurs(QStringView text, QStringView part)
{
    return part.isEmpty() || rangeOf(text, part).has_value();
}

} // namespace

bool starts(QStringView text, QStringView with)
{
    return with.isEmpty() || rangeOf(text, with, StringCompareOption::anchored).has_value();
}

bool ends(QStringView text, QStringView with)
{
    // Together the two options tie the match to the end of the text; anchored alone, as in
    // starts(), ties it to the beginning.
    return with.isEmpty()
        || rangeOf(text, with, StringCompareOption::anchored | StringCompareOption::backwards).has_value();
}

bool startsWithOneOf(QStringView text, const QStringList &oneOf)
{
    return std::ranges::any_of(oneOf, [&](const QString &p) { return starts(text, p); });
}

bool hasPrefix(QStringView text, const QStringList &prefixes)
{
    return startsWithOneOf(text, prefixes);
}

bool endsWithOneOf(QStringView text, const QStringList &oneOf)
{
    return std::ranges::any_of(oneOf, [&](const QString &s) { return ends(text, s); });
}

bool hasSuffix(QStringView text, const QStringList &suffixes)
{
    return endsWithOneOf(text, suffixes);
}

bool containsOneOf(QStringView text, const QStringList &oneOf)
{
    return std::ranges::any_of(oneOf, [&](const QString &part) { return occurs(text, part); });
}

bool containsAllOf(QStringView text, const QStringList &allOf)
{
    return std::ranges::all_of(allOf, [&](const QString &part) { return occurs(text, part); });
}

bool equalToOneOf(QStringView text, const QStringList &oneOf)
{
    // Unlike QString's ==, this lets U+00E9 equal "e" followed by U+0301.
    return std::ranges::any_of(oneOf, [&](const QString &other) { return canonicallyEqual(text, other); });
}

} // namespace Vodoziriru
