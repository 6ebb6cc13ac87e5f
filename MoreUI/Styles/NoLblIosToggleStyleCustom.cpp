/*
 * Draws a switch as a clipped track with a round knob, using two animated values on the button:
 * the knob's offset from the centre and the hover opacity. ToggleRow sets and moves the knob
 * between its two ends, while this style handles the opacity itself. The track's colour and the
 * disabled fade are read directly while painting, so they change at once and are not animated.
 */
#include "MoreUI/Styles/NoLblIosToggleStyleCustom.h"

#include "MoreUI/Painting/SystemColors.h"
#include "MoreUI/Styles/ToggleRow.h"

#include <QPainter>
#include <QPainterPath>

namespace MoreUI {

namespace {

constexpr char switchKnobKey[] = "switch.knob";
constexpr char switchOpacityKey[] = "switch.opacity";

double hoverOpacity(const ButtonState &state)
{
    return state.hovered ? 1.0 : 0.9;
}

} // namespace

std::shared_ptr<NoLblIosToggleStyleCustom> NoLblIosToggleStyleCustom::nolblIosStyle()
{
    return std::make_shared<NoLblIosToggleStyleCustom>(29, 15, 20, QColor(52, 199, 89));
}

NoLblIosToggleStyleCustom::NoLblIosToggleStyleCustom(
    double width, double height, double cornerRadius, const QColor &color)
    : m_width(width)
    , m_height(height)
    , m_cornerRadius(cornerRadius)
    , m_color(color)
{ }

QSize NoLblIosToggleStyleCustom::sizeHint(const StyledButton &) const
{
    return { int(std::ceil(m_width)), int(std::ceil(m_height)) };
}

void NoLblIosToggleStyleCustom::attached(StyledButton &button, const ButtonState &state)
{
    // The knob's offset on either side of the centre; stateChanged must use the same formula or
    // the knob would jump to other ends. At width 29 it is about 6.44, and with a knob radius of
    // 6.5 the knob reaches 12.94 from the centre, inside the 13.5 of the inset track.
    const double travel = m_width / 4.5;
    ToggleRow::attach(button, switchKnobKey, -travel, travel);
    button.animated(switchOpacityKey).setValue(hoverOpacity(state));
}

void NoLblIosToggleStyleCustom::stateChanged(
    StyledButton &button, const ButtonState &previous, const ButtonState &current)
{
    const double travel = m_width / 4.5;
    ToggleRow::follow(button, previous, current, switchKnobKey, -travel, travel, Animation::linear(0.1));
    // Checked so that toggling alone does not start the opacity animation again.
    if (previous.hovered != current.hovered)
        button.animated(switchOpacityKey).animateTo(hoverOpacity(current), Animation::standard());
}

void NoLblIosToggleStyleCustom::paint(
    QPainter &painter, const StyledButton &button, const ButtonState &state) const
{
    // Half the spare width goes on the left, so a button 41 wide puts a 29 wide switch at 6.
    const QRectF frame
        = ToggleRow::controlRect(button, (button.width() - m_width) / 2, QSizeF(m_width, m_height));
    QPainterPath clip;
    clip.addRoundedRect(frame, m_cornerRadius, m_cornerRadius);
    painter.save();
    // A switch that cannot be changed is drawn faded, as the system's are.
    const double enabledFactor = button.isEnabled() ? 1.0 : 0.45;
    // The two factors multiply: a disabled switch away from the pointer settles at 0.9 * 0.45, or
    // 0.405.
    painter.setOpacity(button.animatedValue(switchOpacityKey, 0.9) * enabledFactor);
    // The track below is filled as a plain rectangle, so this clip is what rounds it.
    painter.setClipPath(clip);
    painter.fillRect(frame, state.checked ? m_color : SystemColors::gray());
    const QRectF inner = frame.adjusted(1, 1, -1, -1);
    // The shorter side sets the knob: 29 by 15 leaves 27 by 13 inside the 1-point inset, so it is
    // 13 across.
    const double diameter = std::min(inner.width(), inner.height());
    const QPointF centre = frame.center() + QPointF(button.animatedValue(switchKnobKey), 0);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
    painter.drawEllipse(centre, diameter / 2, diameter / 2);
    painter.restore();
}

} // namespace MoreUI
