/*
 * Paints an image if there is one, otherwise a symbol, otherwise nothing.
 */
#include "MoreUI/ContextMenu/CtxMenuIcon.h"

#include "MoreUI/Painting/SymbolIcons.h"

#include <QFontMetricsF>
#include <QPainter>

namespace MoreUI {

void CtxMenuIcon::paint(QPainter &painter, const QRectF &slot, const QColor &color) const
{
    if (!img.isNull()) {
        // The largest centred square: a slot 18 by 24 gives side 18, starting 3 below the top.
        const double side = std::min(slot.width(), slot.height());
        img.paint(&painter, QRectF(slot.center() - QPointF(side / 2, side / 2), QSizeF(side, side)).toRect());
        return;
    }
    if (!sfImg || sfImg->isEmpty())
        return;
    const QFontMetricsF metrics(painter.font());
    // Depends on the font set on the painter at the call: a capital height of 10 gives side 12.
    const double side = sfImg->size() > 1 ? 14 : metrics.capHeight() * 1.2;
    SymbolIcons::paint(
        painter, QRectF(slot.center() - QPointF(side / 2, side / 2), QSizeF(side, side)), *sfImg, color);
}

} // namespace MoreUI
