#pragma once

#include <QColor>
#include <QFont>

#include <optional>

namespace MoreUI {

// The look of a drop-down: the font of the button and its items, the
// colour of the item titles, and a colour multiplied over the whole control.
// What is left out keeps the platform's own.
struct DropDownStyle
{
    std::optional<QFont> font;
    std::optional<QColor> fontColor;
    std::optional<QColor> colorMultiply;

    // The style drop-downs take when none is named; all three left out at first.
    static DropDownStyle &defaultStyle();
};

} // namespace MoreUI
