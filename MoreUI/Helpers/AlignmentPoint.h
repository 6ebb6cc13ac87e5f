#pragma once

#include <QPointF>
#include <Qt>

namespace MoreUI {

// Where an alignment puts a thing inside a larger one, as fractions of the
// room left over: 0 at the left or top, 1 at the right or bottom, and 0.5
// for the centre and for an axis the alignment leaves open.
inline QPointF alignmentPoint(Qt::Alignment alignment)
{
    const auto along = [](bool first, bool last) { return first ? 0.0 : last ? 1.0 : 0.5; };
    return { along(alignment & Qt::AlignLeft, alignment & Qt::AlignRight),
        along(alignment & Qt::AlignTop, alignment & Qt::AlignBottom) };
}

} // namespace MoreUI
