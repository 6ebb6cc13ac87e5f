#pragma once

#include <QColor>

namespace MoreUI {

// The colours of an aurora background: the ground and one cloud towards
// each corner.
struct AuroraTheme
{
    QColor bg;
    QColor ellipsesTopLeading;
    QColor ellipsesTopTrailing;
    QColor ellipsesBottomTrailing;
    QColor ellipsesBottomLeading;

    // Teal ground under dark teal, green, sky-blue and mint clouds.
    static AuroraTheme standard();
};

} // namespace MoreUI
