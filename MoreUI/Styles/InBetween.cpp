/*
 * Fades a label between a resting and a full opacity and shows side bars on hover, with the state
 * kept on the button as a stored flag and two animated values. attach seeds all three, follow
 * updates the flag and then animates both values from it, and the paint helpers read the animated
 * values back. The helpers are static and take the resting opacity or the colour as arguments, so
 * another style can reuse them without an instance, provided it calls attach and follow too.
 */
#include "MoreUI/Styles/InBetween.h"

#include "MoreUI/Styles/AnimatedLook.h"

namespace MoreUI {

namespace {

constexpr char inBetweenHoverKey[] = "inBetween.hover";
constexpr char inBetweenBarsKey[] = "inBetween.bars";
constexpr char inBetweenAlphaKey[] = "inBetween.alpha";
constexpr double sidePadding = 5;

} // namespace

ButtStyle::InBetween::InBetween(std::optional<QColor> color, double defaultAlpha)
    : m_color(std::move(color))
    , m_defaultAlpha(defaultAlpha)
{ }

bool ButtStyle::InBetween::hovered(const StyledButton &button)
{
    return button.styleValue(inBetweenHoverKey).toBool();
}

double ButtStyle::InBetween::labelOpacity(bool hovered, bool pressed, double defaultAlpha)
{
    // A press wins over hover, so a button held with the pointer moved off still shows 0.7.
    if (pressed)
        return 0.7;
    return hovered ? 1.0 : defaultAlpha;
}

double ButtStyle::InBetween::shownOpacity(const StyledButton &button)
{
    return button.animatedValue(inBetweenAlphaKey, 1);
}

void ButtStyle::InBetween::attach(StyledButton &button, const ButtonState &state, double defaultAlpha)
{
    // A button attached while disabled starts unhovered, even with the pointer on it.
    const bool hover = state.enabled && state.hovered;
    button.setStyleValue(inBetweenHoverKey, hover);
    button.animated(inBetweenBarsKey).setValue(hover ? 1 : 0);
    button.animated(inBetweenAlphaKey).setValue(labelOpacity(hover, state.pressed, defaultAlpha));
}

void ButtStyle::InBetween::follow(
    StyledButton &button, const ButtonState &previous, const ButtonState &current, double defaultAlpha)
{
    // While disabled the flag is left alone: a button disabled under the pointer keeps true, and
    // its bars stay at 1, even after the pointer leaves.
    if (previous.hovered != current.hovered && current.enabled)
        button.setStyleValue(inBetweenHoverKey, current.hovered);
    // Read after the write above, so both targets follow the kept flag and not current.hovered.
    const bool hover = hovered(button);
    AnimatedLook::moveTo(button, inBetweenBarsKey, hover ? 1 : 0);
    AnimatedLook::moveTo(button, inBetweenAlphaKey, labelOpacity(hover, current.pressed, defaultAlpha));
}

void ButtStyle::InBetween::paintBars(QPainter &painter, const StyledButton &button, const QColor &color)
{
    const QRectF bars = QRectF(button.rect()).adjusted(0, 3, 0, -3);
    painter.save();
    painter.setOpacity(button.animatedValue(inBetweenBarsKey));
    painter.fillRect(QRectF(bars.left(), bars.top(), 1, bars.height()), color);
    // The right of a QRectF is its left plus its width, so in a button 80 wide this bar covers 79
    // to 80.
    painter.fillRect(QRectF(bars.right() - 1, bars.top(), 1, bars.height()), color);
    painter.restore();
}

void ButtStyle::InBetween::paintColoredLabel(
    QPainter &painter, const StyledButton &button, const QRectF &rect, const std::optional<QColor> &color)
{
    painter.save();
    painter.setOpacity(shownOpacity(button));
    if (color)
        AnimatedLook::paintTintedLabel(painter, button, rect, *color);
    else
        button.paintLabel(painter, rect);
    painter.restore();
}

QSize ButtStyle::InBetween::sizeHint(const StyledButton &button) const
{
    // Must match the inset that paint gives the label: a label 40 wide asks for 50 and gets its 40
    // back.
    return button.labelSizeHint().grownBy(QMargins(int(sidePadding), 0, int(sidePadding), 0));
}

void ButtStyle::InBetween::attached(StyledButton &button, const ButtonState &state)
{
    attach(button, state, m_defaultAlpha);
}

void ButtStyle::InBetween::stateChanged(
    StyledButton &button, const ButtonState &previous, const ButtonState &current)
{
    follow(button, previous, current, m_defaultAlpha);
}

void ButtStyle::InBetween::paint(
    QPainter &painter, const StyledButton &button, const ButtonState &state) const
{
    painter.save();
    painter.setCompositionMode(blenderMode(state.scheme));
    paintBars(painter, button, blenderGrey(state.scheme, Blender::lvl_5));
    // Ends the scheme's blend mode here, so that it applies to the bars and not to the label.
    painter.restore();
    paintColoredLabel(
        painter, button, QRectF(button.rect()).adjusted(sidePadding, 0, -sidePadding, 0), m_color);
}

} // namespace MoreUI
