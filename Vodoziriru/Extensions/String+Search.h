#pragma once

#include "Vodoziriru/Extensions/Character.h"
#include "Vodoziriru/Extensions/IndexRange.h"
#include "Vodoziriru/Extensions/StringCompareOptions.h"

#include <QStringView>

#include <optional>
#include <vector>

namespace Vodoziriru {

// Searches of texts. Offsets and ranges are UTF-16 offsets, as QString counts.
// Unless the options say otherwise a match covers whole characters and compares
// them under canonical equivalence. An empty text to look for is never found,
// except as a regular expression.

// The first occurrence of `of` in the text from offset `from` (clamped) to the
// end; with `backwards`, the last one.
std::optional<IndexRange> rangeOf(
    QStringView text, QStringView of, StringCompareOptions options = {}, qsizetype from = 0);

// The UTF-16 offset of the first character equal to the argument.
std::optional<qsizetype> indexInt(QStringView text, const Character &of);
// The UTF-16 offset where the first occurrence of the argument starts.
std::optional<qsizetype> indexInt(QStringView text, QStringView of);

// Where the first occurrence starts, and where it ends.
std::optional<qsizetype> index(QStringView text, QStringView of, StringCompareOptions options = {});
std::optional<qsizetype> endIndex(QStringView text, QStringView of, StringCompareOptions options = {});

// Every occurrence, in order, none overlapping the one before; after an empty
// match (possible with a regular expression) the search goes on one character
// further.
std::vector<IndexRange> ranges(QStringView text, QStringView of, StringCompareOptions options = {});
// Where each of those occurrences starts.
std::vector<qsizetype> indices(QStringView text, QStringView of, StringCompareOptions options = {});

} // namespace Vodoziriru
