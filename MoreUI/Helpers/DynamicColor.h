#pragma once

#include "MoreUI/Painting/ColorScheme.h"

#include <QColor>

namespace MoreUI {

// A colour with one value for the light and one for the dark scheme,
// resolved each time it is drawn.
struct DynamicColor
{
    QColor light;
    QColor dark;

    // From two 0xRRGGBBAA values.
    static DynamicColor fromRgbaHex(quint32 light, quint32 dark);
    // From two 0xRRGGBB values (top bytes ignored, opaque).
    static DynamicColor fromHex(quint32 light, quint32 dark);

    QColor resolve(ColorScheme scheme) const { return scheme == ColorScheme::dark ? dark : light; }
    QColor resolve(const QWidget *widget) const { return resolve(colorScheme(widget)); }
};

// Red, green and blue each replaced by one minus itself, alpha kept.
QColor inverted(const QColor &color);

} // namespace MoreUI
