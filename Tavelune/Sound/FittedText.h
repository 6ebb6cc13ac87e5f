#pragma once

#include <QFont>
#include <QRectF>
#include <QString>

class QPainter;

namespace Tavelune {

// `font` at `scale` of its size, whether that is given in pixels or points.
QFont scaledFont(const QFont &font, qreal scale);
// The scale of `font`, down to `minScale`, at which `text` fits `width` on one line.
qreal fittedScale(const QFont &font, const QString &text, qreal width, qreal minScale);
// `font` shrunk, down to `minScale` of its size, until `text` fits `width` on
// one line.
QFont fittedFont(const QFont &font, const QString &text, qreal width, qreal minScale);
// Draws one line of `text` centred in `rect`, shrunk to fit and elided beyond that.
void drawFittedLine(
    QPainter &painter, const QRectF &rect, const QString &text, const QFont &font, qreal minScale);

} // namespace Tavelune
