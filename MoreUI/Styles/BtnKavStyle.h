#pragma once

#include "MoreUI/Styles/BtnKavStylesSet.h"

#include <memory>

namespace MoreUI {

// The ready instances of the label-moving styles; each call makes a new one.
struct BtnKavStyle
{
    static std::shared_ptr<ButtonStyle> standard(); // a Fancy at scale 1.0
    static std::shared_ptr<ButtonStyle> scale();
    // A Highlight in the palette's accent (highlight) colour.
    static std::shared_ptr<ButtonStyle> highlight();
    static std::shared_ptr<ButtonStyle> tavelune(); // at scale 1.0
};

} // namespace MoreUI
