/*
 * Draws the focus ring only while the widget has focus and its window carries Qt's mark for
 * keyboard focus changes, coloured by the widget's scheme.
 */
#include "MoreUI/Painting/StyleFocusRing.h"

#include "MoreUI/Helpers/FocusRingOverlay.h"
#include "MoreUI/Painting/ColorScheme.h"

#include <QWidget>

namespace MoreUI {

void paintStyleFocusRing(QPainter &painter, const QWidget &widget, const QRect &rect, qreal radius)
{
    if (!widget.hasFocus() || !widget.window()->testAttribute(Qt::WA_KeyboardFocusChange))
        return;
    paintFocusRing(painter, rect, radius, colorScheme(&widget) == ColorScheme::dark);
}

} // namespace MoreUI
