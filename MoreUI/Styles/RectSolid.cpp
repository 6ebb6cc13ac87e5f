/*
 * Paints a padded label on a rounded slab, blending between an enabled and a disabled look. Two
 * animated values live on the button: the slab's opacity for the pointer state and an enabled
 * amount from 0 to 1. attached sets both at once, stateChanged animates both, and paint mixes a
 * grey slab, the coloured slab and the label from them.
 */
#include "MoreUI/Styles/RectSolid.h"

#include "MoreUI/Painting/SystemColors.h"
#include "MoreUI/Styles/AnimatedLook.h"

#include <QPainterPath>

namespace MoreUI {

namespace {

constexpr char solidAlphaKey[] = "rectSolid.alpha";
constexpr char solidEnabledKey[] = "rectSolid.enabled";

double solidAlpha(const ButtonState &state)
{
    // A press is tested first, so it gives 0.6 even with the pointer off the button.
    return state.pressed ? 0.6 : state.hovered ? 1.0 : 0.75;
}

} // namespace

ButtStyle::RectSolid::RectSolid(double padding, const QColor &color)
    : m_padding(padding)
    , m_color(color)
{ }

QSize ButtStyle::RectSolid::sizeHint(const StyledButton &button) const
{
    // Rounded up so the hint never falls short of the padding paint uses: 4.5 asks for 5 on each
    // side.
    const int pad = int(std::ceil(m_padding));
    return button.labelSizeHint().grownBy(QMargins(pad, pad, pad, pad));
}

void ButtStyle::RectSolid::attached(StyledButton &button, const ButtonState &state)
{
    button.animated(solidAlphaKey).setValue(solidAlpha(state));
    button.animated(solidEnabledKey).setValue(state.enabled ? 1 : 0);
}

void ButtStyle::RectSolid::stateChanged(StyledButton &button, const ButtonState &, const ButtonState &current)
{
    AnimatedLook::moveTo(button, solidAlphaKey, solidAlpha(current));
    AnimatedLook::moveTo(button, solidEnabledKey, current.enabled ? 1 : 0);
}

void ButtStyle::RectSolid::paint(QPainter &painter, const StyledButton &button, const ButtonState &) const
{
    const double enabled = button.animatedValue(solidEnabledKey, 1);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(button.rect()), 7, 7);
    painter.save();
    // Each setOpacity replaces the last, so the layers fade separately. Halfway to disabled at
    // rest, with enabled at 0.5, grey is at 0.25, the colour at 0.375 and the label at 0.75.
    painter.setOpacity(0.5 * (1 - enabled));
    painter.fillPath(shape, SystemColors::gray());
    painter.setOpacity(button.animatedValue(solidAlphaKey, 0.75) * enabled);
    painter.fillPath(shape, m_color);
    painter.setOpacity(0.5 + 0.5 * enabled);
    button.paintLabel(painter, QRectF(button.rect()).adjusted(m_padding, m_padding, -m_padding, -m_padding));
    painter.restore();
}

} // namespace MoreUI
