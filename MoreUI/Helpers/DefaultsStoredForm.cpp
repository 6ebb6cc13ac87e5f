#include "MoreUI/Helpers/DefaultsStoredForm.h"

#include "Vodoziriru/Colors/Color.h"

namespace MoreUI {

QVariant colorStoredForm(const QColor &color)
{
    // From the 8-bit channels, so that a colour read from "#RRGGBB" writes
    // back the same digits.
    const QColor rgb = color.toRgb();
    return Vodoziriru::Color::rgb(rgb.red() / 255.0, rgb.green() / 255.0, rgb.blue() / 255.0).hexString();
}

std::optional<QColor> colorFromStored(const QVariant &stored)
{
    if (stored.typeId() != QMetaType::QString)
        return std::nullopt;
    const auto color = Vodoziriru::Color::fromHexString(stored.toString(), 1.0);
    return color ? std::optional(color->toQColor()) : std::nullopt;
}

QStringList rawPiecesFromStored(const QVariant &stored)
{
    return stored.toString().split(u'|', Qt::SkipEmptyParts);
}

} // namespace MoreUI
