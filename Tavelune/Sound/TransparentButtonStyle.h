#pragma once

#include "MoreUI/Painting/ButtonStyle.h"

namespace Tavelune {

// A borderless button of only its label, in the theme's colours: the hover
// colour while the pointer is over it, else the primary text colour (dimmed
// while pressed); at half opacity while pressed. The label is drawn in the
// painter's pen colour.
class TransparentButtonStyle final : public MoreUI::ButtonStyle
{
public:
    void paint(QPainter &painter, const MoreUI::StyledButton &button,
        const MoreUI::ButtonState &state) const override;

    // The label colour and opacity of a state.
    static QColor foreground(const MoreUI::ButtonState &state);
    static double opacity(const MoreUI::ButtonState &state) { return state.pressed ? 0.5 : 1.0; }
};

} // namespace Tavelune
