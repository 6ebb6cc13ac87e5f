/*
 * Builds a slider look from the theme's current palette; the slider and its configuration are
 * ignored, so every slider using this style gets the same colours and opacities.
 */
#include "Tavelune/Sound/CustomTileSliderStyle.h"

#include "Tavelune/MainWindow/ThemeManager.h"

namespace Tavelune {

MoreUI::CompactSliderLook CustomTileSliderStyle::look(
    const MoreUI::CompactSlider &, const MoreUI::CompactSliderConfiguration &) const
{
    const FocusPalette &palette = ThemeManager::shared().palette();
    MoreUI::CompactSliderLook look;
    look.background = Qt::transparent;
    look.accent = palette.audioActive;
    look.secondary = palette.textPrimary;
    look.fillOpacity = 0.7;
    look.focusedFillOpacity = 1.0;
    look.handleOpacity = 1.0;
    look.scaleOpacity = 0.3;
    look.secondaryScaleOpacity = 0;
    return look;
}

} // namespace Tavelune
