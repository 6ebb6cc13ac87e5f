#pragma once

#include <QColor>
#include <QPointF>
#include <QSizeF>

class QPainter;

namespace Tavelune {

// The colon of the panel's small clocks: two dots of 3 points, 3 points apart,
// one above the other.
struct DotColon
{
    static QSizeF size() { return { 3, 9 }; }
    // Centred on `centre`, in `colour` at the painter's opacity.
    static void paint(QPainter &painter, const QPointF &centre, const QColor &colour);
};

} // namespace Tavelune
