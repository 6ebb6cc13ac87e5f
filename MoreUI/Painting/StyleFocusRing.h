#pragma once

#include <QRect>

class QPainter;
class QWidget;

namespace MoreUI {

// The focus ring round `rect` while `widget` has the focus, for a control
// that paints itself: the ring the program's windows draw round a focused
// control, drawn only once the focus has moved by keys in the widget's window.
void paintStyleFocusRing(QPainter &painter, const QWidget &widget, const QRect &rect, qreal radius = 6);

} // namespace MoreUI
