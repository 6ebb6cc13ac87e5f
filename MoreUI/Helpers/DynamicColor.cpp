/*
 * Builds light and dark colour pairs from packed hex values and inverts single colours.
 */
#include "MoreUI/Helpers/DynamicColor.h"

#include "MoreUI/Helpers/HexColor.h"

namespace MoreUI {

DynamicColor DynamicColor::fromRgbaHex(quint32 light, quint32 dark)
{
    return { colorFromRgbaHex(light), colorFromRgbaHex(dark) };
}

DynamicColor DynamicColor::fromHex(quint32 light, quint32 dark)
{
    return { colorFromHex(light), colorFromHex(dark) };
}

QColor inverted(const QColor &color)
{
    // White (1, 1, 1) at alpha 0.5 becomes black (0, 0, 0) at alpha 0.5.
    const QColor rgb = color.toRgb();
    return QColor::fromRgbF(1 - rgb.redF(), 1 - rgb.greenF(), 1 - rgb.blueF(), rgb.alphaF());
}

} // namespace MoreUI
