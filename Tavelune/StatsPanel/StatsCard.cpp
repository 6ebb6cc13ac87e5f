/*
 * Draws the translucent rounded tile behind a card, then hands the same painter to the subclass's
 * paintContent().
 */
#include "Tavelune/StatsPanel/StatsCard.h"

#include "Tavelune/MainWindow/ThemeManager.h"

#include "MoreUI/Painting/AccessibilityFlags.h"

#include <QPainter>
#include <QPainterPath>

namespace Tavelune {

StatsCard::StatsCard(QWidget *parent)
    : QWidget(parent)
{
    setMouseTracking(true);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    connect(&ThemeManager::shared(), &ThemeManager::objectWillChange, this, qOverload<>(&QWidget::update));
    connect(&MoreUI::AccessibilityFlags::shared(), &MoreUI::AccessibilityFlags::changed, this,
        qOverload<>(&QWidget::update));
}

QRectF StatsCard::contentRect() const
{
    // A card of 300 by 80 gives an area of 284 by 68 at (8, 6).
    return QRectF(rect()).adjusted(horizontalPadding, verticalPadding, -horizontalPadding, -verticalPadding);
}

void StatsCard::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor tile = ThemeManager::shared().palette().tile;
    // Scales the palette's own alpha rather than replacing it: 0.5 becomes 0.1.
    tile.setAlphaF(tile.alphaF() * 0.2);
    QPainterPath frame;
    frame.addRoundedRect(QRectF(rect()), cornerRadius, cornerRadius);
    painter.fillPath(frame, tile);
    // Keeps the content inside the rounded corners, though not inside contentRect(), which the
    // subclass has to respect itself.
    painter.setClipPath(frame);
    paintContent(painter);
}

} // namespace Tavelune
