#pragma once

#include <QColor>
#include <QRectF>

class QPainter;

namespace LoFiPlayerKit {

// The small symbols of the stream forms and thumbnails, drawn as vector paths
// in one colour at any pixel ratio.
enum class FormGlyph {
    link,
    pencil,
    photo,
    clipboard,
    checkmarkCircle,
    warningTriangle,
    exclamationCircle,
};

void drawGlyph(QPainter &painter, FormGlyph glyph, const QRectF &box, const QColor &color);

} // namespace LoFiPlayerKit
