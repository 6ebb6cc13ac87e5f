/*
 * Builds each style from a key and a closure that changes a character format. The closures hold
 * their arguments by value, so a style doesn't depend on the objects it was made from.
 */
#include "MoreUI/Controls/TextStyle.h"

#include "Vodoziriru/Extensions/AttributedString.h"

namespace MoreUI {

namespace {

TextStyle makeStyle(const QString &key, TextStyle::Apply apply)
{
    // Equality compares this pointer, as two std::functions can't be compared: bold() called twice
    // gives unequal styles, while a copy stays equal.
    return { key, std::make_shared<const TextStyle::Apply>(std::move(apply)) };
}

} // namespace

TextStyle TextStyle::foregroundColor(const QColor &color)
{
    return makeStyle(QStringLiteral("TextStyleForegroundColor"),
        [color](QTextCharFormat &format) { format.setForeground(color); });
}

TextStyle TextStyle::highlight(const QColor &color)
{
    return foregroundColor(color);
}

TextStyle TextStyle::bold()
{
    return makeStyle(
        QStringLiteral("TextStyleBold"), [](QTextCharFormat &format) { format.setFontWeight(QFont::Bold); });
}

TextStyle TextStyle::italic()
{
    return makeStyle(
        QStringLiteral("TextStyleItalic"), [](QTextCharFormat &format) { format.setFontItalic(true); });
}

TextStyle TextStyle::italiccc()
{
    return italic();
}

TextStyle TextStyle::font(const QFont &font)
{
    return makeStyle(Vodoziriru::AttributeKey::font, [font](QTextCharFormat &format) {
        // Writes just the properties set on the font, so a font with only a family and a size
        // leaves the weight from bold() in place.
        format.setFont(font, QTextCharFormat::FontPropertiesSpecifiedOnly);
    });
}

TextStyle TextStyle::font(const QString &name, double size)
{
    QFont named(name);
    named.setPointSizeF(size);
    return font(named);
}

TextStyle TextStyle::charSpacing(double kerning)
{
    return makeStyle(QStringLiteral("TextKerning"), [kerning](QTextCharFormat &format) {
        // The spacing would count as a percentage without this; here 2 means two extra pixels.
        format.setFontLetterSpacingType(QFont::AbsoluteSpacing);
        format.setFontLetterSpacing(kerning);
    });
}

} // namespace MoreUI
