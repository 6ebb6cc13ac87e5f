/*
 * Draws the source view into an image, renders the mask into a second one at the same pixel ratio,
 * and subtracts the second from the first before painting the result. Since this only removes
 * pixels, the effect needs no bounds beyond those of its source.
 */
#include "MoreUI/Helpers/ReverseMaskEffect.h"

#include "MoreUI/Helpers/AlignmentPoint.h"

#include <QPainter>
#include <QWidget>

namespace MoreUI {

ReverseMaskEffect::ReverseMaskEffect(Qt::Alignment alignment, QPointF offset, QWidget *mask, QObject *parent)
    : QGraphicsEffect(parent)
    , m_alignment(alignment)
    , m_offset(offset)
    , m_mask(mask)
{
    // A size set explicitly on the mask wins over its hint.
    if (mask->sizeHint().isValid() && !mask->testAttribute(Qt::WA_Resized))
        mask->resize(mask->sizeHint());
}

ReverseMaskEffect::~ReverseMaskEffect() = default;

void ReverseMaskEffect::draw(QPainter *painter)
{
    QPoint origin;
    const QPixmap source = sourcePixmap(Qt::LogicalCoordinates, &origin, QGraphicsEffect::NoPad);
    if (source.isNull())
        return;
    QImage cut = source.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const qreal scale = cut.devicePixelRatio();
    // Sized in device pixels: a 20 x 10 mask at ratio 2 needs 40 x 20.
    QImage shape(m_mask->size() * scale, QImage::Format_ARGB32_Premultiplied);
    shape.setDevicePixelRatio(scale);
    shape.fill(Qt::transparent);
    // DrawChildren alone leaves out the window background, so places the mask does not paint stay
    // transparent and cut nothing.
    m_mask->render(&shape, QPoint(), QRegion(), QWidget::DrawChildren);

    // The view's rectangle, seen from the pixmap's corner.
    const QRectF bounds = sourceBoundingRect(Qt::LogicalCoordinates).translated(-origin);
    const QPointF unit = alignmentPoint(m_alignment);
    const QSizeF room = bounds.size() - QSizeF(m_mask->size());
    // The free room is shared out by the unit point: a 20 x 10 mask in a 100 x 50 view with unit
    // (1, 1) lands at (80, 40) before the offset.
    const QPointF at
        = bounds.topLeft() + QPointF(unit.x() * room.width(), unit.y() * room.height()) + m_offset;
    QPainter cutter(&cut);
    cutter.setCompositionMode(QPainter::CompositionMode_DestinationOut);
    cutter.drawImage(at, shape);
    cutter.end();
    painter->drawImage(origin, cut);
}

QWidget *maskReverse(QWidget *view, Qt::Alignment alignment, QPointF offset, QWidget *mask)
{
    // The view owns the effect, and an effect set earlier is deleted.
    view->setGraphicsEffect(new ReverseMaskEffect(alignment, offset, mask));
    return view;
}

} // namespace MoreUI
