/*
 * Draws one of the form symbols as vector shapes fitted to the largest centred square of the given
 * box, so lengths scale with the box. Outline symbols use a round-capped pen; the status symbols
 * are filled shapes with their mark subtracted, so the background shows through the mark. The
 * painter's state is saved at the start and restored at the end, which frees the cases to change
 * pen, brush and transform.
 */
#include "LoFiPlayerKit/FormGlyph.h"

#include <QPainter>
#include <QPainterPath>

namespace LoFiPlayerKit {

namespace {

// The "!" of a filled shape, as a path to cut out of it.
QPainterPath bang(const QRectF &r, qreal top, qreal bottom)
{
    // On a 100 unit square with top 0.2 and bottom 0.8, w is 12: the bar runs from 20 to 60.8 and
    // the dot, centred at 74 with radius 7.2, from 66.8 to 81.2. The 1.6 w taken off the bar
    // leaves the gap above the dot.
    const qreal w = r.width() * 0.12;
    QPainterPath mark;
    mark.addRoundedRect(
        QRectF(r.center().x() - w / 2, r.top() + r.height() * top, w, r.height() * (bottom - top) - w * 1.6),
        w / 2, w / 2);
    mark.addEllipse(QPointF(r.center().x(), r.top() + r.height() * bottom - w / 2), w * 0.6, w * 0.6);
    return mark;
}

// A filled shape with a mark cut out, so what lies beneath shows through.
void fillCutOut(QPainter &p, const QPainterPath &shape, const QPainterPath &mark, const QColor &color)
{
    p.fillPath(shape.subtracted(mark), color);
}

} // namespace

void drawGlyph(QPainter &painter, FormGlyph glyph, const QRectF &box, const QColor &color)
{
    const qreal side = std::min(box.width(), box.height());
    // A 40 by 20 box gives a side of 20, centred from x = 10 to 30.
    const QRectF r(box.center().x() - side / 2, box.center().y() - side / 2, side, side);
    const qreal stroke = std::max(1.0, side * 0.1);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QPen pen(color, stroke, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    switch (glyph) {
    case FormGlyph::link: {
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        painter.translate(r.center());
        painter.rotate(-45);
        const qreal w = side * 0.5, h = side * 0.32;
        // Two pills overlap at the centre: at side 20 the stroke is 2, and they span -8 to 2 and
        // -2 to 8 along the tilted axis.
        painter.drawRoundedRect(QRectF(-w + stroke, -h / 2, w, h), h / 2, h / 2);
        painter.drawRoundedRect(QRectF(-stroke, -h / 2, w, h), h / 2, h / 2);
        break;
    }
    case FormGlyph::pencil: {
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(
            r.adjusted(side * 0.1, side * 0.2, -side * 0.2, -side * 0.1), side * 0.12, side * 0.12);
        // The line ends beyond the sheet's top right corner, which lies at 0.8 and 0.2 of the
        // side.
        painter.drawLine(QPointF(r.left() + side * 0.45, r.top() + side * 0.55),
            QPointF(r.right() - side * 0.05, r.top() + side * 0.05));
        break;
    }
    case FormGlyph::photo: {
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        const QRectF frame = r.adjusted(stroke, side * 0.18, -stroke, -side * 0.18);
        painter.drawRoundedRect(frame, side * 0.1, side * 0.1);
        QPainterPath hills;
        hills.moveTo(frame.left() + stroke, frame.bottom() - stroke);
        hills.lineTo(frame.left() + frame.width() * 0.4, frame.top() + frame.height() * 0.45);
        hills.lineTo(frame.left() + frame.width() * 0.62, frame.top() + frame.height() * 0.7);
        hills.lineTo(frame.left() + frame.width() * 0.75, frame.top() + frame.height() * 0.55);
        hills.lineTo(frame.right() - stroke, frame.bottom() - stroke);
        painter.drawPath(hills);
        // The brush is set after the hills are drawn; set earlier, it would fill their open path
        // as a solid area.
        painter.setBrush(color);
        painter.drawEllipse(QPointF(frame.right() - frame.width() * 0.25, frame.top() + frame.height() * 0.3),
            side * 0.06, side * 0.06);
        break;
    }
    case FormGlyph::clipboard: {
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(
            r.adjusted(side * 0.18, side * 0.14, -side * 0.18, -side * 0.04), side * 0.1, side * 0.1);
        painter.setBrush(color);
        painter.drawRoundedRect(
            QRectF(r.center().x() - side * 0.16, r.top() + side * 0.04, side * 0.32, side * 0.16),
            side * 0.05, side * 0.05);
        break;
    }
    case FormGlyph::checkmarkCircle: {
        QPainterPath circle;
        circle.addEllipse(r);
        QPainterPath tick;
        tick.moveTo(r.left() + side * 0.28, r.top() + side * 0.52);
        tick.lineTo(r.left() + side * 0.44, r.top() + side * 0.68);
        tick.lineTo(r.left() + side * 0.72, r.top() + side * 0.34);
        // A bare line has no area to subtract, so the tick is widened into an outline first.
        QPainterPathStroker stroker;
        stroker.setWidth(stroke * 1.2);
        stroker.setCapStyle(Qt::RoundCap);
        stroker.setJoinStyle(Qt::RoundJoin);
        fillCutOut(painter, circle, stroker.createStroke(tick), color);
        break;
    }
    case FormGlyph::warningTriangle: {
        QPainterPath triangle;
        triangle.moveTo(r.center().x(), r.top() + side * 0.06);
        triangle.lineTo(r.right(), r.bottom() - side * 0.08);
        triangle.lineTo(r.left(), r.bottom() - side * 0.08);
        triangle.closeSubpath();
        // The mark starts lower than in the circle below, where the triangle is wide enough to
        // hold it.
        fillCutOut(painter, triangle, bang(r, 0.34, 0.82), color);
        break;
    }
    case FormGlyph::exclamationCircle: {
        QPainterPath circle;
        circle.addEllipse(r);
        fillCutOut(painter, circle, bang(r, 0.2, 0.8), color);
        break;
    }
    }
    painter.restore();
}

} // namespace LoFiPlayerKit
