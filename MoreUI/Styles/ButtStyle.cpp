/*
 * Draws a button's background by cross-fading between two looks and puts the label on top. The
 * button itself stores the look being left, the look being entered and the fade between them, so
 * the style's own data stays constant. attached fills all three, stateChanged moves them on when
 * the look differs, and paint draws the looks through paintLook before the label.
 */
#include "MoreUI/Styles/ButtStyle.h"

#include "MoreUI/Painting/StyledButton.h"

#include <QPainter>
#include <QPainterPath>

namespace MoreUI {

namespace {

constexpr char fadeKey[] = "butt.fade";
constexpr char fromKey[] = "butt.from";
constexpr char toKey[] = "butt.to";

} // namespace

void ButtStyle::Shape::paint(QPainter &painter, const QRectF &frame, const QColor &foreground) const
{
    if (kind == Kind::rect) {
        QPainterPath path;
        path.addRoundedRect(frame, rounded, rounded);
        painter.fillPath(path, foreground);
        return;
    }
    // A line centred on an outline half a point inside stays within the frame.
    QPen pen(foreground, 1, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
    pen.setMiterLimit(10);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(frame.adjusted(0.5, 0.5, -0.5, -0.5), rounded, rounded);
}

ButtStyle::Shapes ButtStyle::Shapes::rectRadius(double normal, double hover, double pressed)
{
    return { Shape::rect(normal), Shape::rect(hover), Shape::rect(pressed) };
}

ButtStyle::Shapes ButtStyle::Shapes::strokeRect(double radius)
{
    return { Shape::strokeRect(radius), Shape::strokeRect(radius), Shape::strokeRect(radius) };
}

ButtStyle::Modifiers ButtStyle::Modifiers::theme(
    const Theme &normal, const Theme &hover, const Theme &press, const Theme &disabled)
{
    return { Modifier::withTheme(normal), Modifier::withTheme(hover), Modifier::withTheme(press),
        Modifier::withTheme(disabled) };
}

ButtStyle::ButtStyle(Shapes shapes, Modifiers modifiers)
    : m_shapes(shapes)
    , m_modifiers(std::move(modifiers))
{ }

ButtStyle::Look ButtStyle::lookOf(const ButtonState &state)
{
    // The order decides when several flags hold: disabled beats pressed, and pressed beats hover,
    // so a button held down under the pointer is pressed.
    if (!state.enabled)
        return Look::bare;
    if (state.pressed)
        return Look::pressed;
    if (state.hovered)
        return Look::hover;
    return Look::normal;
}

void ButtStyle::attached(StyledButton &button, const ButtonState &state)
{
    // With both ends equal and the fade at 1, the first paint shows the current look without a
    // transition. The enum is kept as an int because the value passes through a QVariant.
    button.setStyleValue(fromKey, int(lookOf(state)));
    button.setStyleValue(toKey, int(lookOf(state)));
    button.animated(fadeKey).setValue(1);
}

void ButtStyle::stateChanged(StyledButton &button, const ButtonState &, const ButtonState &current)
{
    const int next = int(lookOf(current));
    // Compares with the stored target and not the previous state, so a change that leaves the look
    // alone, such as hover ending during a press, does not restart the fade.
    if (button.styleValue(toKey).toInt() == next)
        return;
    // Start from whichever of the two looks shows more right now.
    AnimatedValue &fade = button.animated(fadeKey);
    // Going from normal to hover, a press at a fade of 0.7 makes hover the start; at 0.3 it would
    // be normal.
    const QVariant shown = fade.value() >= 0.5 ? button.styleValue(toKey) : button.styleValue(fromKey);
    button.setStyleValue(fromKey, shown);
    button.setStyleValue(toKey, next);
    fade.setValue(0);
    fade.animateTo(1, Animation::standard());
}

void ButtStyle::paintLook(QPainter &painter, const StyledButton &button, Look look, ColorScheme scheme) const
{
    // A bare look falls through to the normal shape here and skips the modifiers below.
    const Shape &shape = look == Look::pressed ? m_shapes.pressed
        : look == Look::hover                  ? m_shapes.hover
                                               : m_shapes.normal;
    QColor foreground = button.palette().color(QPalette::ButtonText);
    QPainter::CompositionMode mode = QPainter::CompositionMode_SourceOver;
    if (look != Look::bare) {
        const Modifier &modifier = look == Look::pressed ? m_modifiers.pressed
            : look == Look::hover                        ? m_modifiers.hover
                                                         : m_modifiers.normal;
        if (modifier.theme) {
            foreground = modifier.theme->color(scheme);
            mode = modifier.theme->compositionMode(scheme);
        } else if (modifier.color) {
            foreground = *modifier.color;
        }
        // Multiplying keeps the cross-fade set by paint: a fade of 0.5 with a modifier of 0.4
        // draws at 0.2.
        if (modifier.opacity)
            painter.setOpacity(painter.opacity() * std::clamp(*modifier.opacity, 0.0, 1.0));
    }
    painter.setCompositionMode(mode);
    shape.paint(painter, QRectF(button.rect()), foreground);
}

void ButtStyle::paint(QPainter &painter, const StyledButton &button, const ButtonState &state) const
{
    const double fade = button.animatedValue(fadeKey, 1);
    const auto from = Look(button.styleValue(fromKey).toInt());
    const auto to = Look(button.styleValue(toKey).toInt());
    const ColorScheme scheme = state.scheme;
    // The old look goes under the new one; at a fade of 0.25 it has opacity 0.75 and the new one
    // 0.25.
    if (fade < 1 && from != to) {
        painter.save();
        painter.setOpacity(1 - fade);
        paintLook(painter, button, from, scheme);
        painter.restore();
    }
    painter.save();
    painter.setOpacity(fade);
    paintLook(painter, button, to, scheme);
    painter.restore();
    // Both restores come first, so the fade and a theme's blend mode do not reach the label.
    button.paintLabel(painter, button.rect());
}

} // namespace MoreUI
