#pragma once

namespace Tavelune {

// The sizes, radii and opacities of the minimalist drop-down, in points and
// fractions; the "HC" values apply when the desktop asks for more contrast.
struct MinimalistMenuMetrics
{
    double chevronIconSize = 9;
    double chevronFrameSize = 16;
    double chevronCornerRadius = 4;
    double chevronBackgroundOpacity = 0.1;
    double chevronBackgroundOpacityHC = 0.25;
    double labelCornerRadius = 5;
    double hoverBackgroundOpacity = 0.08;
    double hoverBackgroundOpacityHC = 0.2;
    double horizontalPadding = 8;
    double verticalPadding = 6;
    double labelSpacing = 8;
};

} // namespace Tavelune
