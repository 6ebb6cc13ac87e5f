#pragma once

#include <QFlags>

namespace Vodoziriru {

// How a text search compares: by default characters (grapheme clusters) are
// compared under canonical equivalence and a match covers whole characters.
enum class StringCompareOption {
    // Letters compare by their case folding.
    caseInsensitive = 0x1,
    // UTF-16 units compare exactly; matches may start or end inside a character.
    literal = 0x2,
    // The last occurrence is found instead of the first.
    backwards = 0x4,
    // The occurrence must start where the search starts (or, with backwards,
    // end where it ends).
    anchored = 0x8,
    // Digit runs compare by value; used by comparisons, ignored by searches.
    numeric = 0x40,
    // Accents and other non-spacing marks are ignored.
    diacriticInsensitive = 0x80,
    // Full-width and half-width forms equal their ordinary forms.
    widthInsensitive = 0x100,
    // The searched-for text is a regular expression.
    regularExpression = 0x400,
};
Q_DECLARE_FLAGS(StringCompareOptions, StringCompareOption)
Q_DECLARE_OPERATORS_FOR_FLAGS(StringCompareOptions)

} // namespace Vodoziriru
