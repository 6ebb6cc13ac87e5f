/*
 * Builds the standard aurora colours, listed by position in the order AuroraTheme declares its
 * fields, ground first.
 */
#include "MoreUI/Backgrounds/AuroraTheme.h"

namespace MoreUI {

AuroraTheme AuroraTheme::standard()
{
    return {
        QColor::fromRgbF(0.043f, 0.467f, 0.494f, 1.0f),
        QColor::fromRgbF(0.0f, 0.176f, 0.216f, 1.0f),
        QColor::fromRgbF(0.408f, 0.698f, 0.42f, 0.61f),
        QColor::fromRgbF(0.541f, 0.733f, 0.812f, 0.7f),
        QColor::fromRgbF(0.525f, 0.859f, 0.655f, 0.45f),
    };
}

} // namespace MoreUI
