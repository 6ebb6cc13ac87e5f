#pragma once

#include <QImage>
#include <QPainterPath>

namespace MoreUI {

// The eyedropper: bulb at the upper right, a hollow barrel along the
// diagonal, a grey drop at the tip. Drawn on a 96 × 96 square whose origin is
// at the bottom left.
QPainterPath eyedropperOutline();
QPolygonF eyedropperDrop();
// The glyph as a 96 × 96 picture, drop grey and dropper black.
const QImage &eyedropperGlyph();

} // namespace MoreUI
