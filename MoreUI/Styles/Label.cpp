/*
 * Tints the label with a grey whose level is one animated number on the button. level picks the
 * target from the state, attached sets it at once, stateChanged animates towards it, and
 * paintLabel turns the current value into a colour. paintLabel takes its own rectangle, so a style
 * that adds something beside the label can use it once attached has run.
 */
#include "MoreUI/Styles/Label.h"

#include "MoreUI/Styles/AnimatedLook.h"

namespace MoreUI {

namespace {

constexpr char labelLevelKey[] = "label.level";

} // namespace

ButtStyle::Label::Label(std::optional<QColor> color, std::optional<int> decrement)
    : m_color(std::move(color))
    , m_dec(decrement)
{ }

Blender ButtStyle::Label::level(const ButtonState &state, std::optional<int> dec)
{
    // Disabled is tested before hover, and a press counts only under the pointer; held with the
    // pointer outside, the button keeps this resting level.
    Blender level = Blender::lvl_7;
    if (!state.enabled)
        level = Blender::lvl_4;
    else if (state.hovered)
        level = state.pressed ? Blender::lvl_9 : Blender::lvl_8;
    return decrement(level, dec);
}

void ButtStyle::Label::attached(StyledButton &button, const ButtonState &state)
{
    // Held as a number rather than a Blender, so the animation can pass through values between two
    // levels.
    button.animated(labelLevelKey).setValue(int(level(state, m_dec)));
}

void ButtStyle::Label::stateChanged(StyledButton &button, const ButtonState &, const ButtonState &current)
{
    AnimatedLook::moveTo(button, labelLevelKey, int(level(current, m_dec)));
}

void ButtStyle::Label::paintLabel(QPainter &painter, const StyledButton &button, const QRectF &rect) const
{
    const ColorScheme scheme = button.state().scheme;
    const double shown = button.animatedValue(labelLevelKey, int(level(button.state(), m_dec)));
    painter.save();
    painter.setCompositionMode(blenderMode(scheme));
    AnimatedLook::paintTintedLabel(painter, button, rect, blenderGrey(scheme, shown));
    painter.restore();
    // The blend mode has been restored by now, so the wash goes on with ordinary painting over the
    // grey label.
    if (m_color) {
        painter.save();
        painter.setOpacity(0.3);
        AnimatedLook::paintTintedLabel(painter, button, rect, *m_color);
        painter.restore();
    }
}

void ButtStyle::Label::paint(QPainter &painter, const StyledButton &button, const ButtonState &) const
{
    paintLabel(painter, button, QRectF(button.rect()));
}

} // namespace MoreUI
