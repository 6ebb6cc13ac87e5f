#pragma once

#include <QPointF>
#include <QRectF>
#include <QSizeF>

#include <optional>

namespace MoreUI {

// Where a scroll of a column of equal rows comes to rest: moved so that a
// whole row lies in the middle of the scroll area.
struct StickyMiddlePosition
{
    double itemHeight = 0;
    double spacing = 0;
    double verticalPadding = 0;

    // `target` is the proposed end, its top where the visible area will
    // start; `anchor` is in unit coordinates of the target (none: the top
    // edge). Only the target's top moves.
    QRectF updateTarget(QRectF target, std::optional<QPointF> anchor, QSizeF container) const;
};

} // namespace MoreUI
