#pragma once

#include "MoreUI/Painting/Animation.h"

#include <QRectF>

class QPainter;

namespace Tavelune {

// The one look of the panel's small controls: rounded rectangles of 6 points
// in the secondary colour, stronger when selected or pressed, faint under the
// pointer, their changes moved by a quick spring.
namespace SmallControlLook {

constexpr double selectedOpacity = 0.40;
constexpr double hoverOpacity = 0.05;
constexpr double backingOpacity = 0.10;
constexpr double cornerRadius = 6;

MoreUI::Animation stateAnimation();
// Fills `rect` with the secondary colour at `opacity`; nothing at 0.
void fill(QPainter &painter, const QRectF &rect, double opacity);

} // namespace SmallControlLook

} // namespace Tavelune
