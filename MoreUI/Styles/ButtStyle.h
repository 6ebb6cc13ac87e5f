#pragma once

#include "MoreUI/Painting/ButtonStyle.h"
#include "MoreUI/Styles/Theme.h"

#include <optional>

namespace MoreUI {

// A button style assembled from data: a background shape for the normal,
// hover and pressed states, each decorated by its state's modifier, behind
// the unchanged label. A disabled button shows the bare normal shape. Every
// change of state cross-fades the background with the standard animation.
class ButtStyle final : public ButtonStyle
{
public:
    struct Shape
    {
        enum class Kind { rect, strokeRect };
        Kind kind = Kind::rect;
        double rounded = 0;

        static Shape rect(double rounded) { return { Kind::rect, rounded }; }
        static Shape strokeRect(double rounded) { return { Kind::strokeRect, rounded }; }
        // Filled, or outlined with a 1-point line centred on the outline.
        void paint(QPainter &painter, const QRectF &frame, const QColor &foreground) const;
    };

    struct Shapes
    {
        Shape normal;
        Shape hover;
        Shape pressed;

        static Shapes rectRadius(double normal, double hover, double pressed);
        static Shapes rect(double radius) { return rectRadius(radius, radius, radius); }
        static Shapes strokeRect(double radius);
    };

    // One state's decoration; each part applies only when set. A theme
    // sets the colour nearer the shape than `color`, so it wins over it.
    struct Modifier
    {
        std::optional<double> opacity;
        std::optional<Theme> theme;
        std::optional<QColor> color;

        static Modifier withOpacity(double opacity) { return { opacity, std::nullopt, std::nullopt }; }
        static Modifier withTheme(const Theme &theme) { return { std::nullopt, theme, std::nullopt }; }
        static Modifier withColor(const QColor &color) { return { std::nullopt, std::nullopt, color }; }
    };

    struct Modifiers
    {
        Modifier normal;
        Modifier hover;
        Modifier pressed;
        // Kept for callers; a disabled button draws its normal shape bare.
        Modifier disabled;

        static Modifiers theme(
            const Theme &normal, const Theme &hover, const Theme &press, const Theme &disabled);
    };

    ButtStyle(Shapes shapes, Modifiers modifiers);

    const Shapes &shapes() const { return m_shapes; }
    const Modifiers &modifiers() const { return m_modifiers; }

    void attached(StyledButton &button, const ButtonState &state) override;
    void stateChanged(StyledButton &button, const ButtonState &previous, const ButtonState &current) override;
    void paint(QPainter &painter, const StyledButton &button, const ButtonState &state) const override;

private:
    enum class Look { bare, normal, hover, pressed };

    static Look lookOf(const ButtonState &state);
    void paintLook(QPainter &painter, const StyledButton &button, Look look, ColorScheme scheme) const;

    Shapes m_shapes;
    Modifiers m_modifiers;
};

} // namespace MoreUI
