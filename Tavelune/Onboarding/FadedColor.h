#pragma once

#include <QColor>

namespace Tavelune {

// `colour` at `opacity` (0 to 1) of full strength, as the card's faint fills and lines are drawn.
inline QColor fadedColor(QColor colour, double opacity)
{
    colour.setAlphaF(opacity);
    return colour;
}

} // namespace Tavelune
