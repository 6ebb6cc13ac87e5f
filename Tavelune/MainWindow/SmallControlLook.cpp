/*
 * Paints the translucent rounded backing in the current theme's secondary colour and supplies the
 * spring for state changes.
 */
#include "Tavelune/MainWindow/SmallControlLook.h"

#include "Tavelune/MainWindow/ThemeManager.h"

#include <QPainter>

namespace Tavelune::SmallControlLook {

MoreUI::Animation stateAnimation()
{
    return MoreUI::Animation::spring(0.1, 1.0, 0);
}

void fill(QPainter &painter, const QRectF &rect, double opacity)
{
    if (opacity <= 0)
        return;
    QColor colour = ThemeManager::shared().palette().textSecondary;
    // Opacity scales the colour's own alpha: 0.4 on an alpha of 0.5 gives 0.2.
    colour.setAlphaF(float(std::clamp(opacity, 0.0, 1.0) * colour.alphaF()));
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    painter.drawRoundedRect(rect, cornerRadius, cornerRadius);
    painter.restore();
}

} // namespace Tavelune::SmallControlLook
