/*
 * Builds styled copies of attributed text. Whole-text styles go through applying(), which copies
 * the text and lays one attribute set over its full length. Pattern styling runs a regular
 * expression over the plain string and adds the set match by match; literal targets are escaped
 * and take the same path. The += operators append to their left operand in place, while + and
 * joined() assemble a new value.
 */
#include "Vodoziriru/Extensions/AttributedString+Styling.h"

#include <QFont>
#include <QFontDatabase>

namespace Vodoziriru {

AttributedString applying(const AttributedString &text, const TextAttributes &attributes)
{
    if (text.isEmpty())
        return text;
    AttributedString copy = text;
    copy.addAttributes(attributes, 0, copy.length());
    return copy;
}

AttributedString bolded(const AttributedString &text)
{
    if (text.isEmpty())
        return text;
    QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    const QVariant first = text.attributes(0).value(AttributeKey::font);
    // Only the size is taken over, not the family or slant. A font sized in pixels reports a point
    // size of -1, so the system size stays.
    if (first.metaType() == QMetaType::fromType<QFont>() && first.value<QFont>().pointSizeF() > 0)
        font.setPointSizeF(first.value<QFont>().pointSizeF());
    font.setBold(true);
    // One font covers the whole text, so differing fonts and sizes in later runs are replaced too.
    return applying(text, { { AttributeKey::font, font } });
}

AttributedString underlined(const AttributedString &text)
{
    return applying(text, { { AttributeKey::underlineStyle, 1 } });
}

AttributedString struckthrough(const AttributedString &text)
{
    return applying(text, { { AttributeKey::strikethroughStyle, 1 } });
}

AttributedString colored(const AttributedString &text, const QColor &with)
{
    return applying(text, { { AttributeKey::foregroundColor, with } });
}

TextAttributes attributes(const AttributedString &text)
{
    return text.attributes(0);
}

AttributedString applyingToRangesMatching(const AttributedString &text, const TextAttributes &attributes,
    const QString &pattern, QRegularExpression::PatternOptions options)
{
    const QRegularExpression expression(pattern, options);
    if (!expression.isValid())
        return text;
    AttributedString copy = text;
    for (auto it = expression.globalMatch(text.string()); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        // Adding attributes leaves the characters alone, so match positions stay valid for the
        // copy. A zero-length match changes nothing.
        copy.addAttributes(attributes, match.capturedStart(), match.capturedLength());
    }
    return copy;
}

AttributedString applyingToOccurrencesOf(
    const AttributedString &text, const TextAttributes &attributes, QStringView target)
{
    // An empty target gives an empty pattern, which has only zero-length matches, so the text
    // comes back unchanged.
    return applyingToRangesMatching(text, attributes, QRegularExpression::escape(target));
}

AttributedString operator+(const AttributedString &left, const AttributedString &right)
{
    AttributedString result = left;
    result.append(right);
    return result;
}

AttributedString operator+(const AttributedString &left, const QString &right)
{
    return left + AttributedString(right);
}

AttributedString &operator+=(AttributedString &left, const AttributedString &right)
{
    left.append(right);
    return left;
}

AttributedString &operator+=(AttributedString &left, const QString &right)
{
    left.append(AttributedString(right));
    return left;
}

AttributedString joined(const std::vector<AttributedString> &texts, const AttributedString &separator)
{
    AttributedString result;
    for (std::size_t i = 0; i < texts.size(); ++i) {
        // The separator goes before each text but the first: three texts get two separators, even
        // around an empty text, and no texts give an empty result.
        if (i > 0)
            result.append(separator);
        result.append(texts[i]);
    }
    return result;
}

AttributedString joined(const std::vector<AttributedString> &texts, const QString &separator)
{
    return joined(texts, AttributedString(separator));
}

} // namespace Vodoziriru
