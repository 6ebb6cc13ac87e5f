#pragma once

#include "Vodoziriru/Extensions/Character.h"
#include "Vodoziriru/Extensions/ClosedIndexRange.h"
#include "Vodoziriru/Extensions/IndexRange.h"
#include "Vodoziriru/Extensions/Utf16Range.h"

#include <QString>
#include <QStringView>

#include <optional>

// Addressing a text by integer character positions. Positions count
// characters (grapheme clusters) from 0; "clamped" bounds are raised to 0 and
// lowered to the count. Slices are views into the text they were cut from, so
// they are not offered on temporary QStrings.
namespace Vodoziriru {

// The character at position i as a text; empty when i is outside the text.
QString at(QStringView text, qsizetype i);
// The characters between the clamped bounds of the range.
QString at(QStringView text, IndexRange range);
// The text of a UTF-16 range; empty unless both ends lie on character
// boundaries within the text.
QString at(QStringView text, Utf16Range range);

// Replaces the character at position i, which must lie within the text.
void replaceAt(QString &text, qsizetype i, QStringView with);
// Replaces the characters between the clamped bounds: a range past the end
// appends, one before the start inserts at the start.
void replaceAt(QString &text, IndexRange range, QStringView with);
// Replaces a UTF-16 range whose ends lie on character boundaries within the
// text; any other range changes nothing.
void replaceAt(QString &text, Utf16Range range, QStringView with);

// The characters from position min(from, count) to the end; all of them for a
// negative position.
QString substringFrom(QStringView text, qsizetype from);
// The first max(n, 0) characters, at most the whole text.
QString first(QStringView text, qsizetype n);
QString substringTo(QStringView text, qsizetype to);

// The characters lowerBound up to upperBound, unclamped: the caller keeps
// 0 <= lowerBound and upperBound <= count.
QStringView unsafe(QStringView text, IndexRange range);
QStringView unsafe(QString &&, IndexRange) = delete;
// The characters lowerBound through upperBound, unclamped: the caller keeps
// 0 <= lowerBound and upperBound < count.
QStringView unsafe(QStringView text, ClosedIndexRange range);
QStringView unsafe(QString &&, ClosedIndexRange) = delete;

// The characters max(lowerBound, 0) up to min(upperBound, count); empty when
// the range lies wholly outside the text.
QStringView safe(QStringView text, IndexRange range);
QStringView safe(QString &&, IndexRange) = delete;
// The characters max(lowerBound, 0) through min(upperBound, count - 1).
QStringView safe(QStringView text, ClosedIndexRange range);
QStringView safe(QString &&, ClosedIndexRange) = delete;

// `length` characters from position `location`, cut at the end of the text: no
// value when both are negative or the location is past the end; an empty slice
// for a negative length. A negative location counts from the start.
std::optional<QStringView> getSubstring(QStringView text, qsizetype location, qsizetype length);
std::optional<QStringView> getSubstring(QString &&, qsizetype, qsizetype) = delete;
// The same, with the range's location and length taken as characters.
std::optional<QStringView> getSubstring(QStringView text, Utf16Range range);
std::optional<QStringView> getSubstring(QString &&, Utf16Range) = delete;

// The character at position i, or no value past the end (or before the start).
std::optional<Character> character(QStringView text, qsizetype i);

} // namespace Vodoziriru
