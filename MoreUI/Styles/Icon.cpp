/*
 * Draws a symbol over the button's label, its strength driven by one number kept on the button
 * under a single key. attached sets that number at once, stateChanged animates it to the new
 * state's target, and paint reads whatever value it has reached. With a colour the number is an
 * opacity; without one it is a grey level.
 */
#include "MoreUI/Styles/Icon.h"

#include "MoreUI/Painting/SymbolIcons.h"
#include "MoreUI/Styles/AnimatedLook.h"

namespace MoreUI {

namespace {

constexpr char iconLookKey[] = "icon.look";

} // namespace

ButtStyle::Icon::Icon(const QString &id, std::optional<QColor> color)
    : m_id(id)
    , m_color(std::move(color))
{ }

double ButtStyle::Icon::coloredOpacity(const ButtonState &state)
{
    // Tested first, so a press held with the pointer moved away gives the resting 0.8, not 0.7.
    if (!state.hovered)
        return 0.8;
    return state.pressed ? 0.7 : 1.0;
}

Blender ButtStyle::Icon::greyLevel(const ButtonState &state)
{
    if (!state.hovered)
        return Blender::lvl_5;
    return state.pressed ? Blender::lvl_7 : Blender::lvl_8;
}

double ButtStyle::Icon::lookOf(const ButtonState &state) const
{
    // The two scales can share one key because nothing changes m_color after construction.
    return m_color ? coloredOpacity(state) : double(int(greyLevel(state)));
}

void ButtStyle::Icon::attached(StyledButton &button, const ButtonState &state)
{
    button.animated(iconLookKey).setValue(lookOf(state));
}

void ButtStyle::Icon::stateChanged(StyledButton &button, const ButtonState &, const ButtonState &current)
{
    AnimatedLook::moveTo(button, iconLookKey, lookOf(current));
}

void ButtStyle::Icon::paint(QPainter &painter, const StyledButton &button, const ButtonState &state) const
{
    const QRectF frame(button.rect());
    // Painted before the save, so the symbol's opacity and blend mode do not reach the label.
    button.paintLabel(painter, frame);
    const double look = button.animatedValue(iconLookKey, lookOf(state));
    painter.save();
    if (m_color) {
        painter.setOpacity(look);
        SymbolIcons::paint(painter, frame, m_id, *m_color);
    } else {
        painter.setCompositionMode(blenderMode(state.scheme));
        SymbolIcons::paint(painter, frame, m_id, blenderGrey(state.scheme, look));
    }
    painter.restore();
}

} // namespace MoreUI
