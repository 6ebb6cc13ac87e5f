/*
 * Gives styles empty hooks and a label-sized hint, so one overrides them only to animate or add
 * room.
 */
#include "MoreUI/Painting/ButtonStyle.h"

#include "MoreUI/Painting/StyledButton.h"

namespace MoreUI {

void ButtonStyle::attached(StyledButton &, const ButtonState &)
{ }

void ButtonStyle::stateChanged(StyledButton &, const ButtonState &, const ButtonState &)
{ }

QSize ButtonStyle::sizeHint(const StyledButton &button) const
{
    return button.labelSizeHint();
}

} // namespace MoreUI
