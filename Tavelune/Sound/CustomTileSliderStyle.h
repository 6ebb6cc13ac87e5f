#pragma once

#include "MoreUI/Controls/CompactSlider.h"

namespace Tavelune {

// The look of every tile's volume slider: on a clear track, the theme's audio
// colour as accent and its primary text colour as the secondary colour. The
// palette is read on every paint.
class CustomTileSliderStyle final : public MoreUI::CompactSliderStyle
{
public:
    MoreUI::CompactSliderLook look(const MoreUI::CompactSlider &slider,
        const MoreUI::CompactSliderConfiguration &configuration) const override;
};

} // namespace Tavelune
