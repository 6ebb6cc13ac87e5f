/*
 * Paints a padded label inside a thin rounded outline that fades in under the pointer. The
 * outline's opacity is one animated value on the button, set at once by attached, moved by
 * stateChanged and read by paint. Only hover drives it: pressing or disabling the button does not
 * change its target.
 */
#include "MoreUI/Styles/RectStroke.h"

#include "MoreUI/Styles/AnimatedLook.h"

namespace MoreUI {

namespace {

constexpr char strokeHoverKey[] = "rectStroke.hover";

} // namespace

ButtStyle::RectStroke::RectStroke(double padding)
    : m_padding(padding)
{ }

QSize ButtStyle::RectStroke::sizeHint(const StyledButton &button) const
{
    // Whole points are needed here, so a padding of 4.5 reserves 5 on each side while paint insets
    // by the exact 4.5.
    const int pad = int(std::ceil(m_padding));
    return button.labelSizeHint().grownBy(QMargins(pad, pad, pad, pad));
}

void ButtStyle::RectStroke::attached(StyledButton &button, const ButtonState &state)
{
    button.animated(strokeHoverKey).setValue(state.hovered ? 1 : 0);
}

void ButtStyle::RectStroke::stateChanged(
    StyledButton &button, const ButtonState &, const ButtonState &current)
{
    AnimatedLook::moveTo(button, strokeHoverKey, current.hovered ? 1 : 0);
}

void ButtStyle::RectStroke::paint(
    QPainter &painter, const StyledButton &button, const ButtonState &state) const
{
    painter.save();
    // At 0, with no hover, the outline is still drawn but cannot be seen.
    painter.setOpacity(button.animatedValue(strokeHoverKey));
    painter.setCompositionMode(blenderMode(state.scheme));
    QPen pen(blenderGrey(state.scheme, Blender::lvl_5), 1, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
    pen.setMiterLimit(10);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    // Centred on an outline half a point inside, so the line stays in the button.
    painter.drawRoundedRect(QRectF(button.rect()).adjusted(0.5, 0.5, -0.5, -0.5), 7, 7);
    // Restored before the label, which would otherwise fade out with the outline and take on its
    // blend mode.
    painter.restore();
    button.paintLabel(painter, QRectF(button.rect()).adjusted(m_padding, m_padding, -m_padding, -m_padding));
}

} // namespace MoreUI
