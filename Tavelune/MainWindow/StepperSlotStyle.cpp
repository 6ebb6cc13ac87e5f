/*
 * Draws the stepper buttons from two animated values per button, hover and press, each running
 * from 0 to 1. attached() sets them at once, stateChanged() animates them, and paint() reads only
 * these values, not the state it is given. The values live in the button under the two keys, so
 * the style keeps no state of its own.
 */
#include "Tavelune/MainWindow/StepperSlotStyle.h"

#include "Tavelune/MainWindow/ThemeManager.h"

#include "MoreUI/Painting/StyledButton.h"
#include "MoreUI/Painting/SystemColors.h"

#include <QPainter>
#include <QPainterPath>

namespace Tavelune {

namespace {

constexpr char hoverKey[] = "stepper.hover";
constexpr char pressKey[] = "stepper.press";

} // namespace

void StepperSlotStyle::attached(MoreUI::StyledButton &button, const MoreUI::ButtonState &state)
{
    // Set without animation, so a button already under the pointer starts with its full hover
    // layer.
    button.animated(hoverKey).setValue(state.hovered ? 1 : 0);
    button.animated(pressKey).setValue(state.pressed ? 1 : 0);
}

void StepperSlotStyle::stateChanged(
    MoreUI::StyledButton &button, const MoreUI::ButtonState &previous, const MoreUI::ButtonState &current)
{
    if (current.hovered != previous.hovered)
        button.animated(hoverKey).animateTo(current.hovered ? 1 : 0, MoreUI::Animation::spring(0.1, 1.0));
    if (current.pressed != previous.pressed) {
        // The press layer comes in quickly, in 0.06, and leaves more slowly, in 0.25.
        button.animated(pressKey).animateTo(
            current.pressed ? 1 : 0, MoreUI::Animation::easeInOut(current.pressed ? 0.06 : 0.25));
    }
}

void StepperSlotStyle::paint(
    QPainter &painter, const MoreUI::StyledButton &button, const MoreUI::ButtonState &) const
{
    const QColor secondary
        = MoreUI::SystemColors::secondaryLabel(ThemeManager::shared().scheme() == ColorScheme::dark);
    const auto layer = [&secondary](qreal opacity) {
        QColor colour = secondary;
        // Scales the colour's own alpha instead of replacing it: an alpha of 0.5 gives a resting
        // layer of 0.065.
        colour.setAlphaF(secondary.alphaF() * opacity);
        return colour;
    };
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(button.rect()), 6, 6);
    painter.fillPath(shape, layer(0.13));
    // The layers add up over the resting one; at value 0 a layer is fully transparent.
    painter.fillPath(shape, layer(0.05 * button.animatedValue(hoverKey)));
    painter.fillPath(shape, layer(0.4 * button.animatedValue(pressKey)));
    button.paintLabel(painter, QRectF(button.rect()));
}

} // namespace Tavelune
