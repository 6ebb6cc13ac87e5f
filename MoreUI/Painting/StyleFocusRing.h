#pragma once

#include <QRect>

class QPainter;
class QWidget;

namespace MoreUI {

// The style's focus frame round `rect` while `widget` has the focus, for a
// control that paints itself; the style draws it only once the focus has
// moved by keys in the widget's window.
void paintStyleFocusRing(QPainter &painter, const QWidget &widget, const QRect &rect);

} // namespace MoreUI
