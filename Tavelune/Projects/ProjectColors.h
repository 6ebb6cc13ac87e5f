#pragma once

#include "Vodoziriru/Colors/Color.h"

#include <QString>
#include <QStringList>

#include <array>
#include <optional>

namespace Tavelune {

// The twelve colours offered to projects, in the order they are handed out.
inline constexpr std::array<quint32, 12> projectColorPalette { 0xFFCA80, 0xA7FC8F, 0x80BFFF, 0xFF80BF,
    0x9580FF, 0x80FFEA, 0xFFFF80, 0xFF8080, 0xD2FF80, 0x8098FF, 0x80FFB3, 0xDF80FF };

// The grey drawn for a colour text that does not read.
inline constexpr quint32 projectFallbackColor = 0x9B9BA0;

// 0xRRGGBB of a colour text: surrounding white space and one leading "#" are
// allowed, then exactly six hexadecimal digits in either case.
std::optional<quint32> parseHexColor(const std::optional<QString> &text);

// The form colours are stored in: "#" and six upper-case digits.
QString canonicalColorHex(quint32 rrggbb);

// The palette colour used least among the given texts (which are compared in
// canonical form; texts that do not read or are not palette colours count for
// nothing), the earliest in the palette on a tie.
QString nextProjectColor(const QStringList &usedColorHexes);

// The opaque sRGB colour of a colour text, the fallback grey when it does not read.
Vodoziriru::Color projectColor(const std::optional<QString> &hex);

} // namespace Tavelune
