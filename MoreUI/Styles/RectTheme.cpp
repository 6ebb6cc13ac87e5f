/*
 * Paints a button as a blended grey rounded rectangle whose strength glides between states. A
 * state becomes a number in level(): attached() stores it at once, stateChanged() animates towards
 * it, and paintBackground() reads it back under the same key. The label is drawn after the
 * background and outside its blend mode.
 */
#include "MoreUI/Styles/RectTheme.h"

#include "MoreUI/Painting/StyledButton.h"

#include <QPainter>
#include <QPainterPath>

namespace MoreUI {

namespace {

constexpr char levelKey[] = "rectTheme.level";

} // namespace

ButtStyle::RectTheme::RectTheme(double cornerRadius)
    : m_cornerRadius(cornerRadius)
{ }

Blender ButtStyle::RectTheme::level(const ButtonState &state)
{
    if (!state.enabled)
        return Blender::lvl_1;
    // Resting gives 2, hovered 3, and hovered while pressed 3 + 1 = 4.
    return Blender((state.hovered ? 3 : 2) + (state.pressed ? 1 : 0));
}

void ButtStyle::RectTheme::attached(StyledButton &button, const ButtonState &state)
{
    button.animated(levelKey).setValue(int(level(state)));
}

void ButtStyle::RectTheme::stateChanged(StyledButton &button, const ButtonState &, const ButtonState &current)
{
    AnimatedValue &shown = button.animated(levelKey);
    const double next = int(level(current));
    // Compares with the target, not the value shown now, so a change that keeps the level does not
    // restart a running glide.
    if (shown.target() != next)
        shown.animateTo(next, Animation::standard());
}

void ButtStyle::RectTheme::paintBackground(
    QPainter &painter, const StyledButton &button, const QRectF &frame) const
{
    const ColorScheme scheme = button.state().scheme;
    QPainterPath shape;
    shape.addRoundedRect(frame, m_cornerRadius, m_cornerRadius);
    painter.save();
    painter.setCompositionMode(blenderMode(scheme));
    painter.fillPath(shape, blenderGrey(scheme, button.animatedValue(levelKey, int(Blender::lvl_2))));
    painter.restore();
}

void ButtStyle::RectTheme::paint(
    QPainter &painter, const StyledButton &button, const ButtonState &state) const
{
    paintBackground(painter, button, QRectF(button.rect()));
    painter.save();
    painter.setOpacity(state.enabled ? 1.0 : 0.5);
    button.paintLabel(painter, button.rect());
    painter.restore();
}

} // namespace MoreUI
