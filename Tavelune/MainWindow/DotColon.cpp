/*
 * Draws two filled dots around a centre, saving and restoring the painter so that the caller's
 * pen, brush and hints survive.
 */
#include "Tavelune/MainWindow/DotColon.h"

#include <QPainter>

namespace Tavelune {

void DotColon::paint(QPainter &painter, const QPointF &centre, const QColor &colour)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    // With the centre at y 10, the dots span 5.5 to 8.5 and 11.5 to 14.5.
    painter.drawEllipse(QRectF(centre.x() - 1.5, centre.y() - 4.5, 3, 3));
    painter.drawEllipse(QRectF(centre.x() - 1.5, centre.y() + 1.5, 3, 3));
    painter.restore();
}

} // namespace Tavelune
