/*
 * Draws a button as its label alone: the state picks a pen colour and an opacity, and the button
 * then paints its own text with them.
 */
#include "Tavelune/Sound/TransparentButtonStyle.h"

#include "Tavelune/MainWindow/ThemeManager.h"

#include "MoreUI/Painting/StyledButton.h"

#include <QPainter>

namespace Tavelune {

QColor TransparentButtonStyle::foreground(const MoreUI::ButtonState &state)
{
    const FocusPalette &palette = ThemeManager::shared().palette();
    if (state.hovered)
        return palette.accentHover;
    QColor color = palette.textPrimary;
    if (state.pressed)
        color.setAlphaF(color.alphaF() * 0.7f);
    return color;
}

void TransparentButtonStyle::paint(
    QPainter &painter, const MoreUI::StyledButton &button, const MoreUI::ButtonState &state) const
{
    painter.save();
    // Multiplies into the painter's opacity, so a pressed, unhovered label has 0.7 × 0.5 = 0.35 of
    // its usual alpha.
    painter.setOpacity(painter.opacity() * opacity(state));
    painter.setPen(foreground(state));
    button.paintLabel(painter, button.rect());
    painter.restore();
}

} // namespace Tavelune
