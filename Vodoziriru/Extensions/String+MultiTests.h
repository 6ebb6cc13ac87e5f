#pragma once

#include <QStringList>
#include <QStringView>

// Prefix, suffix, containment and equality tests of a text, against one text
// or against a list of candidates. Texts compare character by character under
// canonical equivalence; list tests stop at the first candidate that settles
// the answer.
namespace Vodoziriru {

bool starts(QStringView text, QStringView with);
bool ends(QStringView text, QStringView with);

// Whether some candidate is a prefix; false for an empty list.
bool startsWithOneOf(QStringView text, const QStringList &oneOf);
bool hasPrefix(QStringView text, const QStringList &prefixes);
// Whether some candidate is a suffix; false for an empty list.
bool endsWithOneOf(QStringView text, const QStringList &oneOf);
bool hasSuffix(QStringView text, const QStringList &suffixes);
// Whether some candidate occurs in the text; false for an empty list.
bool containsOneOf(QStringView text, const QStringList &oneOf);
// Whether every candidate occurs in the text; true for an empty list.
bool containsAllOf(QStringView text, const QStringList &allOf);
// Whether the text equals some candidate; false for an empty list.
bool equalToOneOf(QStringView text, const QStringList &oneOf);

} // namespace Vodoziriru
