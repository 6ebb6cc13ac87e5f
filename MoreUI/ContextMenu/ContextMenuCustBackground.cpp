/*
 * Paints the glass of a context-menu panel and renders its shadow as a separate image. The glass
 * is layered in order: tint, white sheen, then rim, so the later layers lighten the earlier ones.
 */
#include "MoreUI/ContextMenu/ContextMenuCustBackground.h"

#include "MoreUI/Backgrounds/Material.h"
#include "MoreUI/Painting/Blur.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace MoreUI {

// Antialiasing is left to the caller's painter; without it the rounded corners come out jagged.
void paintContextMenuCustBackground(
    QPainter &painter, const QRectF &rect, double cornerRadius, ColorScheme scheme, bool translucent)
{
    QPainterPath shape;
    shape.addRoundedRect(rect, cornerRadius, cornerRadius);
    QColor material = materialTint(Material::hudWindow, scheme);
    if (!translucent)
        material.setAlpha(255);
    painter.fillPath(shape, material);
    QLinearGradient sheen(rect.topLeft(), rect.bottomLeft());
    sheen.setColorAt(0, QColor(255, 255, 255, qRound(0.12 * 255)));
    sheen.setColorAt(1, QColor(255, 255, 255, 0));
    painter.fillPath(shape, sheen);
    QLinearGradient rim(rect.topLeft(), rect.bottomRight());
    rim.setColorAt(0, QColor(255, 255, 255, qRound(0.45 * 255)));
    rim.setColorAt(1, QColor(255, 255, 255, qRound(0.08 * 255)));
    QPainterPath inner;
    // Moving in by half the pen's width keeps the 1-point rim within the panel's outline, and the
    // radius shrinks equally so the corners stay concentric.
    inner.addRoundedRect(rect.adjusted(0.5, 0.5, -0.5, -0.5), cornerRadius - 0.5, cornerRadius - 0.5);
    painter.strokePath(inner, QPen(QBrush(rim), 1));
}

QImage contextMenuCustShadow(const QSize &windowSize, const QRectF &panel, double cornerRadius)
{
    QImage image(windowSize, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(panel.translated(0, 6), cornerRadius, cornerRadius);
    painter.fillPath(shape, QColor(0, 0, 0, qRound(0.25 * 255)));
    // The painter has to release the image before it is read for blurring.
    painter.end();
    return blurred(image, 16);
}

} // namespace MoreUI
