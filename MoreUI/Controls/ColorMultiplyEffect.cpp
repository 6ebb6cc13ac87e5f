/*
 * Tints a widget's rendered picture with one colour by the multiply blend and draws the result
 * back at the place the picture came from.
 */
#include "MoreUI/Controls/ColorMultiplyEffect.h"

#include <QPainter>

namespace MoreUI {

ColorMultiplyEffect::ColorMultiplyEffect(const QColor &color, QObject *parent)
    : QGraphicsEffect(parent)
    , m_color(color)
{ }

void ColorMultiplyEffect::draw(QPainter *painter)
{
    QPoint offset;
    const QPixmap source = sourcePixmap(Qt::DeviceCoordinates, &offset, QGraphicsEffect::NoPad);
    if (source.isNull())
        return;
    QPixmap tinted = source;
    {
        QPainter tint(&tinted);
        tint.setCompositionMode(QPainter::CompositionMode_Multiply);
        tint.fillRect(tinted.rect(), m_color);
        // Multiplying over transparent pixels paints them: keep the source's shape.
        tint.setCompositionMode(QPainter::CompositionMode_DestinationIn);
        tint.drawPixmap(0, 0, source);
    }
    // The pixmap and its offset are in device coordinates already, so a world transform left on
    // the painter would place and scale them twice.
    const QTransform world = painter->worldTransform();
    painter->setWorldTransform(QTransform());
    painter->drawPixmap(offset, tinted);
    painter->setWorldTransform(world);
}

} // namespace MoreUI
