#pragma once

#include "Vodoziriru/Extensions/Character.h"

#include <QString>
#include <QStringList>
#include <QStringView>

#include <optional>

// Cutting texts at marker characters and marker texts, and splitting them at
// several separators. Markers are found by the default text search (whole
// characters, canonical equivalence).
namespace Vodoziriru {

// The characters before the first character equal to the marker; empty when
// there is none.
QString stringBefore(QStringView text, const Character &marker);
// The characters after the first character equal to the marker; empty when
// there is none.
QString stringAfter(QStringView text, const Character &marker);

// From the first `from` marker (included) up to the first `toFirst` found from
// there on: the empty text when `from` does not occur, no value when `toFirst`
// does not follow.
std::optional<QString> substringFromToFirst(QStringView text, QStringView from, QStringView toFirst);
// From the start up to the first `toFirst`, with the marker when `include` is
// true; no value when the marker does not occur.
std::optional<QString> substringToFirst(QStringView text, QStringView toFirst, bool include);
// Between the first `between` and the first `and` after it, both excluded; no
// value when either is missing.
std::optional<QString> substringBetween(QStringView text, QStringView between, QStringView and_);

// The pieces between separators, where every scalar of `byCharsIn` separates;
// empty pieces stay, so n separators give n + 1 pieces.
QStringList splitByCharsIn(QStringView text, QStringView byCharsIn);
// The text split at every occurrence of every separator, one separator after
// the other; empty pieces stay.
QStringList splitBySeparators(QStringView text, const QStringList &bySeparators);

} // namespace Vodoziriru
