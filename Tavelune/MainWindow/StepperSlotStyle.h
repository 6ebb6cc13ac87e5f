#pragma once

#include "MoreUI/Painting/ButtonStyle.h"

namespace Tavelune {

// The look of the main panel's small stepper buttons: a resting backing in
// the secondary colour, a faint layer under the pointer and a stronger one
// while pressed, all with 6-point corners behind the label.
class StepperSlotStyle final : public MoreUI::ButtonStyle
{
public:
    void attached(MoreUI::StyledButton &button, const MoreUI::ButtonState &state) override;
    void stateChanged(MoreUI::StyledButton &button, const MoreUI::ButtonState &previous,
        const MoreUI::ButtonState &current) override;
    void paint(QPainter &painter, const MoreUI::StyledButton &button,
        const MoreUI::ButtonState &state) const override;
};

} // namespace Tavelune
