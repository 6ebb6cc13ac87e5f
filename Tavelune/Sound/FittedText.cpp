/*
 * Fits a line of text by measuring it once at full size and scaling the font by the width ratio;
 * elision catches what the minimum scale or rounding leaves too wide.
 */
#include "Tavelune/Sound/FittedText.h"

#include <QFontMetricsF>
#include <QPainter>

namespace Tavelune {

QFont scaledFont(const QFont &font, qreal scale)
{
    QFont scaled = font;
    // QFont reports a pixel size of -1 when it was set in points.
    if (font.pixelSize() > 0)
        scaled.setPixelSize(std::max(1, qRound(font.pixelSize() * scale)));
    else
        scaled.setPointSizeF(font.pointSizeF() * scale);
    return scaled;
}

qreal fittedScale(const QFont &font, const QString &text, qreal width, qreal minScale)
{
    const qreal natural = QFontMetricsF(font).horizontalAdvance(text);
    if (natural <= width || natural <= 0)
        return 1;
    // Text 100 wide in 80 gives 0.8; in 50 with a minimum of 0.8 it stays at 0.8 and still
    // overflows.
    return std::max(minScale, width / natural);
}

QFont fittedFont(const QFont &font, const QString &text, qreal width, qreal minScale)
{
    const qreal scale = fittedScale(font, text, width, minScale);
    return scale < 1 ? scaledFont(font, scale) : font;
}

void drawFittedLine(
    QPainter &painter, const QRectF &rect, const QString &text, const QFont &font, qreal minScale)
{
    const QFont fitted = fittedFont(font, text, rect.width(), minScale);
    painter.setFont(fitted);
    const QString shown = QFontMetricsF(fitted).elidedText(text, Qt::ElideRight, rect.width());
    painter.drawText(rect, Qt::AlignCenter | Qt::TextSingleLine, shown);
}

} // namespace Tavelune
