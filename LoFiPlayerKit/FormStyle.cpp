/*
 * Builds the forms' colours from a palette, plus fixed status colours, and sizes the application
 * font for them.
 */
#include "LoFiPlayerKit/FormStyle.h"

#include "MoreUI/Painting/SystemColors.h"

#include <QApplication>

#include <cmath>

namespace LoFiPlayerKit {

FormStyle FormStyle::from(const QPalette &palette)
{
    FormStyle style;
    style.text = palette.color(QPalette::WindowText);
    style.secondaryText = palette.color(QPalette::PlaceholderText);
    // Status colours: the system's red, green and yellow.
    style.error = MoreUI::SystemColors::red();
    style.valid = QColor::fromRgb(48, 209, 88);
    style.warning = QColor::fromRgb(255, 214, 10);
    return style;
}

QColor FormStyle::surface(qreal opacity) const
{
    QColor color = text;
    // Replaces the text colour's own alpha instead of multiplying it.
    color.setAlphaF(float(opacity));
    return color;
}

QFont FormStyle::font(qreal size, QFont::Weight weight)
{
    QFont font = QApplication::font();
    // Pixel sizes are whole numbers, so 12.5 becomes 13.
    font.setPixelSize(int(std::lround(size)));
    font.setWeight(weight);
    return font;
}

} // namespace LoFiPlayerKit
