#include "MoreUI/ZeqColorSampler/EyedropperGlyph.h"

#include <QPainter>
#include <QTransform>

#include <cmath>

namespace MoreUI {

namespace {

constexpr double glyphSide = 96;

// One closed contour of the dropper laid along the x axis from the tip
// (x = 0): the stations give (distance from the tip, half-width); with a
// bulb radius it ends in a round bulb reaching `bulbEnd`. `reversed` runs
// it the other way round, so that inside another contour it cuts a hole.
QPainterPath dropperContour(
    const std::vector<QPointF> &stations, double bulbEnd, double bulbRadius, bool reversed)
{
    QPainterPath contour;
    contour.moveTo(stations.front().x(), -stations.front().y());
    for (const QPointF &s : stations)
        contour.lineTo(s.x(), -s.y());
    if (bulbRadius > 0)
        contour.arcTo(
            QRectF(bulbEnd - 2 * bulbRadius, -bulbRadius, 2 * bulbRadius, 2 * bulbRadius), 90, -180);
    for (auto s = stations.rbegin(); s != stations.rend(); ++s)
        contour.lineTo(s->x(), s->y());
    contour.closeSubpath();
    return reversed ? contour.toReversed() : contour;
}

} // namespace

QPainterPath eyedropperOutline()
{
    // Stations (distance from the tip, half-width) of the outer outline and
    // of the barrel's hollow.
    const std::vector<QPointF> outer { { 0, 1.4 }, { 9, 7 }, { 80, 7 }, { 82, 15 }, { 92, 15 }, { 94, 11 } };
    const std::vector<QPointF> inner { { 7, 2 }, { 12, 3.6 }, { 78, 3.6 } };
    QPainterPath both = dropperContour(outer, 126, 11, false);
    both.addPath(dropperContour(inner, 0, 0, true));
    both.setFillRule(Qt::WindingFill);
    // Along the diagonal from the tip near the lower left corner.
    QTransform place;
    place.translate(1.7, 1.93);
    place.rotate(45);
    return place.map(both);
}

QPolygonF eyedropperDrop()
{
    return QPolygonF({ { 9, 21 }, { 34, 21 }, { 20, 7.48 }, { 7, 2 }, { 2, 5.65 } });
}

const QImage &eyedropperGlyph()
{
    static const QImage glyph = [] {
        const int side = int(glyphSide);
        QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        p.translate(0, glyphSide);
        p.scale(1, -1); // origin at the bottom left
        p.setPen(Qt::NoPen);
        p.setBrush(QColor::fromRgbF(0.5, 0.5, 0.5));
        p.drawPolygon(eyedropperDrop());
        p.setBrush(Qt::black);
        p.drawPath(eyedropperOutline());
        return image;
    }();
    return glyph;
}

} // namespace MoreUI
