#pragma once

#include "MoreUI/Styles/Blender.h"

#include <QPainterPath>

#include <memory>
#include <variant>
#include <vector>

namespace MoreUI {

// How content is tinted: a level of the scheme's grey with the scheme's
// blend mode, or a level of a chosen table with that table's mode.
struct Theme
{
    struct Normal
    {
        Blender level;
    };
    struct Mode
    {
        std::shared_ptr<const BlenderInstance> instance;
        Blender level;
    };
    std::variant<Normal, Mode> tint;

    static Theme normal(Blender level) { return { Normal { level } }; }
    static Theme mode(std::shared_ptr<const BlenderInstance> instance, Blender level)
    {
        return { Mode { std::move(instance), level } };
    }

    QColor color(ColorScheme scheme) const;
    QPainter::CompositionMode compositionMode(ColorScheme scheme) const;
    // Sets the painter's pen and brush to the tint and its blend mode.
    void apply(QPainter &painter, ColorScheme scheme) const;
};

// How a shape is filled: one grey, or a top-to-bottom gradient of greys.
struct ShapeTheme
{
    struct Normal
    {
        Blender level;
    };
    struct Gradient
    {
        std::vector<Blender> levels;
    };
    struct GradientMode
    {
        std::vector<Blender> levels;
        std::shared_ptr<const BlenderInstance> instance;
    };
    // Whites given directly; the instance contributes only its blend mode.
    struct GradientMode2
    {
        std::vector<double> whites;
        std::shared_ptr<const BlenderInstance> instance;
    };
    std::variant<Normal, Gradient, GradientMode, GradientMode2> fill;
};

// Fills `shape` with the theme's greys (non-zero winding, antialiased) and its blend mode.
void themeFill(QPainter &painter, const QPainterPath &shape, ColorScheme scheme, const ShapeTheme &theme);

} // namespace MoreUI
