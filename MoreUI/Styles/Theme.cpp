/*
 * Turns tint and fill descriptions into painter colours and blend modes. Each description is a
 * variant, and a visitor picks either the scheme's grey and mode or those of a given instance.
 * Shapes first gather a list of colours, which then becomes one brush.
 */
#include "MoreUI/Styles/Theme.h"

#include <QLinearGradient>

namespace MoreUI {

namespace {

// Joins several lambdas into one visitor by inheriting their call operators. There is no deduction
// guide, so naming it without template arguments relies on C++20.
template <class... F> struct Overloaded : F...
{
    using F::operator()...;
};

QColor whiteOf(double level)
{
    return QColor::fromRgbF(float(level), float(level), float(level));
}

QBrush verticalGradient(const QRectF &bounds, const std::vector<QColor> &colors)
{
    // A single colour must leave here, since the stops below divide by size - 1. Three colours
    // land at 0, 0.5 and 1.
    if (colors.size() == 1)
        return colors.front();
    QLinearGradient gradient(bounds.center().x(), bounds.top(), bounds.center().x(), bounds.bottom());
    for (size_t i = 0; i < colors.size(); ++i)
        gradient.setColorAt(double(i) / double(colors.size() - 1), colors[i]);
    return gradient;
}

} // namespace

QColor Theme::color(ColorScheme scheme) const
{
    return std::visit(Overloaded { [scheme](const Normal &n) { return blenderGrey(scheme, n.level); },
                          [](const Mode &m) { return m.instance->color(m.level); } },
        tint);
}

QPainter::CompositionMode Theme::compositionMode(ColorScheme scheme) const
{
    return std::visit(Overloaded { [scheme](const Normal &) { return blenderMode(scheme); },
                          [](const Mode &m) { return m.instance->mode(); } },
        tint);
}

// Does not save the painter: pen, brush and blend mode stay set for whatever the caller draws
// next.
void Theme::apply(QPainter &painter, ColorScheme scheme) const
{
    const QColor c = color(scheme);
    painter.setPen(c);
    painter.setBrush(c);
    painter.setCompositionMode(compositionMode(scheme));
}

void themeFill(QPainter &painter, const QPainterPath &shape, ColorScheme scheme, const ShapeTheme &theme)
{
    std::vector<QColor> colors;
    // Holds unless an alternative with an instance replaces it; that instance is dereferenced and
    // must not be null.
    QPainter::CompositionMode mode = blenderMode(scheme);
    std::visit(
        Overloaded { [&](const ShapeTheme::Normal &n) { colors.push_back(blenderGrey(scheme, n.level)); },
            [&](const ShapeTheme::Gradient &g) {
                for (Blender level : g.levels)
                    colors.push_back(blenderGrey(scheme, level));
            },
            [&](const ShapeTheme::GradientMode &g) {
                for (Blender level : g.levels)
                    colors.push_back(g.instance->color(level));
                mode = g.instance->mode();
            },
            [&](const ShapeTheme::GradientMode2 &g) {
                for (double w : g.whites)
                    colors.push_back(whiteOf(w));
                mode = g.instance->mode();
            } },
        theme.fill);
    // An empty list of levels or whites paints nothing and leaves the painter untouched.
    if (colors.empty())
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setCompositionMode(mode);
    QPainterPath path = shape;
    path.setFillRule(Qt::WindingFill);
    painter.fillPath(path, verticalGradient(path.boundingRect(), colors));
    painter.restore();
}

} // namespace MoreUI
