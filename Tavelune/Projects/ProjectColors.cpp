/*
 * Reads colour texts into 0xRRGGBB numbers and writes them back in one stored form. The choice of
 * the next palette colour compares those numbers, so "a7fc8f" and "#A7FC8F" count as the same
 * colour.
 */
#include "Tavelune/Projects/ProjectColors.h"

namespace Tavelune {

std::optional<quint32> parseHexColor(const std::optional<QString> &text)
{
    if (!text)
        return std::nullopt;
    QStringView digits = QStringView(*text).trimmed();
    if (digits.startsWith(u'#'))
        digits = digits.sliced(1);
    if (digits.size() != 6)
        return std::nullopt;
    quint32 value = 0;
    for (const QChar c : digits) {
        const char16_t u = c.unicode();
        quint32 digit;
        if (u >= u'0' && u <= u'9')
            digit = u - u'0';
        else if (u >= u'a' && u <= u'f')
            digit = u - u'a' + 10;
        else if (u >= u'A' && u <= u'F')
            digit = u - u'A' + 10;
        else
            return std::nullopt;
        // Each digit pushes the earlier ones up four bits: "80" becomes 8, then 8 * 16 + 0 = 128.
        value = value << 4 | digit;
    }
    return value;
}

QString canonicalColorHex(quint32 rrggbb)
{
    // The mask drops bits above the 24 colour bits, and the padding keeps leading zeros: 0x80FF
    // gives "#0080FF".
    return QStringLiteral("#%1").arg(rrggbb & 0xFFFFFF, 6, 16, QLatin1Char('0')).toUpper();
}

QString nextProjectColor(const QStringList &usedColorHexes)
{
    std::array<int, projectColorPalette.size()> uses {};
    for (const QString &text : usedColorHexes) {
        const auto value = parseHexColor(text);
        if (!value)
            continue;
        const auto it = std::find(projectColorPalette.begin(), projectColorPalette.end(), *value);
        if (it != projectColorPalette.end())
            ++uses[size_t(it - projectColorPalette.begin())];
    }
    // min_element returns the first of equal counts, so with no colours in use the result is
    // "#FFCA80".
    const auto least = std::min_element(uses.begin(), uses.end());
    return canonicalColorHex(projectColorPalette[size_t(least - uses.begin())]);
}

Vodoziriru::Color projectColor(const std::optional<QString> &hex)
{
    return Vodoziriru::Color::rgb24(parseHexColor(hex).value_or(projectFallbackColor));
}

} // namespace Tavelune
