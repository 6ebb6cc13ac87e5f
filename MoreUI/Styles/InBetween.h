#pragma once

#include "MoreUI/Styles/ButtStyle.h"

#include <optional>

namespace MoreUI {

// The label at a resting opacity, fully shown under the pointer and at 0.7
// while pressed, with a thin grey bar at each side while hovered. A
// disabled button ignores the pointer: it keeps the look it had.
class ButtStyle::InBetween final : public ButtonStyle
{
public:
    InBetween(std::optional<QColor> color, double defaultAlpha);

    const std::optional<QColor> &color() const { return m_color; }
    double defaultAlpha() const { return m_defaultAlpha; }

    // What the pointer last did while the button was enabled.
    static bool hovered(const StyledButton &button);
    static double labelOpacity(bool hovered, bool pressed, double defaultAlpha);
    // The label's opacity as it is animating now.
    static double shownOpacity(const StyledButton &button);
    // The pair of side bars, 3 points in from top and bottom, at the hover's opacity.
    static void paintBars(QPainter &painter, const StyledButton &button, const QColor &color);
    // The label recoloured with `color`, or in its own colour without one.
    static void paintColoredLabel(QPainter &painter, const StyledButton &button, const QRectF &rect,
        const std::optional<QColor> &color);
    // Follows the pointer only while enabled, and animates the look towards the state.
    static void follow(
        StyledButton &button, const ButtonState &previous, const ButtonState &current, double defaultAlpha);
    static void attach(StyledButton &button, const ButtonState &state, double defaultAlpha);

    void attached(StyledButton &button, const ButtonState &state) override;
    void stateChanged(StyledButton &button, const ButtonState &previous, const ButtonState &current) override;
    void paint(QPainter &painter, const StyledButton &button, const ButtonState &state) const override;
    QSize sizeHint(const StyledButton &button) const override;

private:
    std::optional<QColor> m_color;
    double m_defaultAlpha;
};

} // namespace MoreUI
