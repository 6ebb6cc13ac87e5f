#pragma once

#include "Vodoziriru/Extensions/AttributedString.h"

#include <QColor>
#include <QRegularExpression>

#include <vector>

// Styling and joining of attributed text. Nothing changes its operands: each
// result is a new value (the operand unchanged when there is nothing to do).
namespace Vodoziriru {

// The set over the whole text; an empty text is returned as it is.
AttributedString applying(const AttributedString &text, const TextAttributes &attributes);
// The whole text in the bold system font at the size of the first character's
// font (the system font size when it has none).
AttributedString bolded(const AttributedString &text);
AttributedString underlined(const AttributedString &text);
AttributedString struckthrough(const AttributedString &text);
AttributedString colored(const AttributedString &text, const QColor &with);
// The attributes of the first character; empty for an empty text.
TextAttributes attributes(const AttributedString &text);

// The set over every match of the pattern; the text unchanged when the
// pattern does not compile.
AttributedString applyingToRangesMatching(const AttributedString &text, const TextAttributes &attributes,
    const QString &pattern, QRegularExpression::PatternOptions options = {});
// The set over every occurrence of the target, case-sensitive, left to right,
// without overlaps; the target's characters are taken literally.
AttributedString applyingToOccurrencesOf(
    const AttributedString &text, const TextAttributes &attributes, QStringView target);

AttributedString operator+(const AttributedString &left, const AttributedString &right);
// The plain text is appended without attributes.
AttributedString operator+(const AttributedString &left, const QString &right);
AttributedString &operator+=(AttributedString &left, const AttributedString &right);
AttributedString &operator+=(AttributedString &left, const QString &right);

// The texts one after another with the separator between each two.
AttributedString joined(const std::vector<AttributedString> &texts, const AttributedString &separator);
AttributedString joined(const std::vector<AttributedString> &texts, const QString &separator);

} // namespace Vodoziriru
