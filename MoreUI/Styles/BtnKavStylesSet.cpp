/*
 * Turns pointer state into two animated numbers, a press scale and a hover amount from 0 to 1, and
 * paints the label from them. Both numbers live on the button under the keys below, so a style
 * object holds nothing but its construction settings. Control runs from attached, which prepares
 * them, to stateChanged, which starts animations, to paint, which reads them. The four styles
 * share the scale and hover keys.
 */
#include "MoreUI/Styles/BtnKavStylesSet.h"

#include "MoreUI/Painting/StyledButton.h"

#include <QPainter>
#include <QPainterPath>

namespace MoreUI {

namespace {

constexpr char scaleKey[] = "kav.scale";
constexpr char hoverKey[] = "kav.hover";
constexpr char colorKey[] = "kav.color";

// Callers differ in the damping alone: 0.5 for the plain presses, 0.3 and 0.2 for the pulse in
// Scale.
Animation pressSpring(double damping)
{
    return Animation::spring(0.5, damping).speed(2);
}

// Acts on a change of hover alone, so a press under a resting pointer does not restart the fade.
void followHover(
    StyledButton &button, const ButtonState &previous, const ButtonState &current, double duration)
{
    if (previous.hovered != current.hovered)
        button.animated(hoverKey).animateTo(current.hovered ? 1 : 0, Animation::easeInOut(duration));
}

// Shrinks on the way down and returns on the way up.
void followPress(StyledButton &button, const ButtonState &previous, const ButtonState &current)
{
    if (previous.pressed != current.pressed)
        button.animated(scaleKey, 1).animateTo(current.pressed ? 0.95 : 1.0, pressSpring(0.5));
}

void paintLabelScaled(QPainter &painter, const StyledButton &button, double scale)
{
    const QRectF frame = button.rect();
    painter.save();
    // Moving the centre to the origin before scaling, and back after, keeps the centre fixed: at
    // 0.95 in a 100-point frame the left edge goes from 0 to 50 - 0.95 * 50 = 2.5.
    painter.translate(frame.center());
    painter.scale(scale, scale);
    painter.translate(-frame.center());
    button.paintLabel(painter, frame);
    painter.restore();
}

} // namespace

BtnKavStylesSet::Fancy::Fancy(double scale)
    : m_initialScale(scale)
{ }

void BtnKavStylesSet::Fancy::attached(StyledButton &button, const ButtonState &state)
{
    // Unlike the hover, the scale is requested but not set. This comes before followPress, which
    // asks for the same key with 1 as its start.
    button.animated(scaleKey, m_initialScale);
    button.animated(hoverKey).setValue(state.hovered ? 1 : 0);
}

void BtnKavStylesSet::Fancy::stateChanged(
    StyledButton &button, const ButtonState &previous, const ButtonState &current)
{
    followPress(button, previous, current);
    followHover(button, previous, current, 0.2);
}

void BtnKavStylesSet::Fancy::paint(QPainter &painter, const StyledButton &button, const ButtonState &) const
{
    // Opacity runs from 0.8 to 1: halfway through the fade it is 0.8 + 0.2 * 0.5 = 0.9.
    painter.setOpacity(0.8 + 0.2 * button.animatedValue(hoverKey));
    paintLabelScaled(painter, button, button.animatedValue(scaleKey, m_initialScale));
}

BtnKavStylesSet::Highlight::Highlight(const QColor &color)
    : m_color(color)
{ }

void BtnKavStylesSet::Highlight::attached(StyledButton &button, const ButtonState &state)
{
    // An invalid value means no highlight colour is stored yet. paint reads the stored colour and
    // not m_color, so a later Highlight with another colour on the same button keeps the first.
    if (!button.styleValue(colorKey).isValid())
        button.setStyleValue(colorKey, m_color);
    button.animated(scaleKey, 1);
    button.animated(hoverKey).setValue(state.hovered ? 1 : 0);
}

void BtnKavStylesSet::Highlight::stateChanged(
    StyledButton &button, const ButtonState &previous, const ButtonState &current)
{
    followPress(button, previous, current);
    followHover(button, previous, current, 0.5);
}

void BtnKavStylesSet::Highlight::paint(
    QPainter &painter, const StyledButton &button, const ButtonState &) const
{
    // The highlight fades in and out with the hover and stays outside the
    // press scale, so a press shrinks the label but not what lies behind it.
    const double shown = button.animatedValue(hoverKey);
    if (shown > 0) {
        QPainterPath shape;
        shape.addRoundedRect(QRectF(button.rect()), 5, 5);
        painter.save();
        // setOpacity replaces the painter's opacity, so the restore below is what gives the label
        // its own back.
        painter.setOpacity(shown);
        painter.fillPath(shape, button.styleValue(colorKey).value<QColor>());
        painter.restore();
    }
    paintLabelScaled(painter, button, button.animatedValue(scaleKey, 1));
}

void BtnKavStylesSet::Scale::attached(StyledButton &button, const ButtonState &state)
{
    button.animated(scaleKey, 1);
    button.animated(hoverKey).setValue(state.hovered ? 1 : 0);
}

void BtnKavStylesSet::Scale::stateChanged(
    StyledButton &button, const ButtonState &previous, const ButtonState &current)
{
    if (previous.pressed != current.pressed) {
        AnimatedValue &scale = button.animated(scaleKey, 1);
        if (current.pressed) {
            // A press at rest has nowhere to go, since the scale is already 1.0; during a pulse it
            // heads back to full size.
            scale.animateTo(1.0, pressSpring(0.3));
        } else {
            // The return is never cancelled: a second release inside 0.3 s is
            // caught by the first one's return.
            scale.animateTo(0.8, pressSpring(0.3));
            scale.animateTo(1.0, pressSpring(0.2).delay(0.3));
        }
    }
    followHover(button, previous, current, 0.5);
}

void BtnKavStylesSet::Scale::paint(QPainter &painter, const StyledButton &button, const ButtonState &) const
{
    // Hover and pulse multiply: fully hovered at a pulse value of 0.8, the label is drawn at 0.8 *
    // 1.1 = 0.88.
    const double hoverScale = 1.0 + 0.1 * button.animatedValue(hoverKey);
    paintLabelScaled(painter, button, button.animatedValue(scaleKey, 1) * hoverScale);
}

BtnKavStylesSet::Tavelune::Tavelune(double scale)
    : m_initialScale(scale)
{ }

void BtnKavStylesSet::Tavelune::attached(StyledButton &button, const ButtonState &state)
{
    button.animated(scaleKey, m_initialScale);
    button.animated(hoverKey).setValue(state.hovered ? 1 : 0);
}

void BtnKavStylesSet::Tavelune::stateChanged(
    StyledButton &button, const ButtonState &previous, const ButtonState &current)
{
    // followPress cannot serve here: the targets are swapped, and the start is m_initialScale
    // instead of 1.
    if (previous.pressed != current.pressed)
        button.animated(scaleKey, m_initialScale).animateTo(current.pressed ? 1.0 : 0.95, pressSpring(0.5));
    followHover(button, previous, current, 0.5);
}

void BtnKavStylesSet::Tavelune::paint(
    QPainter &painter, const StyledButton &button, const ButtonState &) const
{
    painter.setOpacity(0.8 + 0.2 * button.animatedValue(hoverKey));
    paintLabelScaled(painter, button, button.animatedValue(scaleKey, m_initialScale));
}

} // namespace MoreUI
