#pragma once

#include "MoreUI/Painting/ColorScheme.h"

#include <QImage>
#include <QRectF>

class QPainter;

namespace MoreUI {

// The glass of a context-menu panel: a translucent material fill lit by a
// faint white gradient from the top, inside a hairline border that is
// brighter at the top left. Where the window cannot be translucent the fill
// is opaque.
void paintContextMenuCustBackground(
    QPainter &painter, const QRectF &rect, double cornerRadius, ColorScheme scheme, bool translucent);

// The soft shadow (black 25 %, radius 16, 6 points down) of a panel at
// `panel` in a translucent window of `windowSize`.
QImage contextMenuCustShadow(const QSize &windowSize, const QRectF &panel, double cornerRadius);

} // namespace MoreUI
