/*
 * Draws a checked menu item that has an icon as an unchecked one whose icon carries a painted
 * tick. drawControl() picks out such items, gets the new icon from tickedIcon() and hands an
 * altered copy of the option to the base style; everything else passes straight through.
 * pixelMetric() reports the size tickedIcon() paints at, so layout and icon agree.
 */
#include "Tavelune/StatsPanel/ProjectChoiceMenuStyle.h"

#include "Tavelune/StatsPanel/ProjectMenuItemLabel.h"

#include <QPainter>
#include <QPainterPath>
#include <QStyleOptionMenuItem>

namespace Tavelune {

void ProjectChoiceMenuStyle::install(QWidget &menu)
{
    if (qobject_cast<ProjectChoiceMenuStyle *>(menu.style()))
        return;
    auto *style = new ProjectChoiceMenuStyle;
    // QWidget::setStyle() does not take ownership, so this parent is what deletes the style.
    style->setParent(&menu);
    menu.setStyle(style);
}

QPixmap ProjectChoiceMenuStyle::tickedIcon(const QIcon &icon, const QColor &color, qreal dpr)
{
    const int size = ProjectMenuItemLabel::menuIconSize;
    QPixmap pixmap = icon.pixmap(QSize(size, size), dpr);
    // The tick's coordinates are in points, so the ratio must be set before the painter opens on
    // the pixmap.
    pixmap.setDevicePixelRatio(dpr);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    // About 7 points wide, centred on the icon's middle line.
    const qreal middle = size / 2.0;
    QPainterPath tick;
    tick.moveTo(0.5, middle + 0.2);
    tick.lineTo(2.8, middle + 2.6);
    tick.lineTo(6.5, middle - 2.8);
    painter.setPen(QPen(color, 1.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawPath(tick);
    return pixmap;
}

int ProjectChoiceMenuStyle::pixelMetric(
    PixelMetric metric, const QStyleOption *option, const QWidget *widget) const
{
    if (metric == PM_SmallIconSize)
        return ProjectMenuItemLabel::menuIconSize;
    return QProxyStyle::pixelMetric(metric, option, widget);
}

void ProjectChoiceMenuStyle::drawControl(
    ControlElement element, const QStyleOption *option, QPainter *painter, const QWidget *widget) const
{
    const auto *item = qstyleoption_cast<const QStyleOptionMenuItem *>(option);
    if (element != CE_MenuItem || !item || !item->checked || item->icon.isNull()) {
        QProxyStyle::drawControl(element, option, painter, widget);
        return;
    }
    QStyleOptionMenuItem unchecked(*item);
    // With checked cleared, the base style adds no mark of its own to the ticked icon.
    unchecked.checked = false;
    // A highlighted row has a different background, so the tick takes the text colour that goes
    // with it.
    const QColor tick = (item->state & State_Selected) ? item->palette.highlightedText().color()
                                                       : item->palette.text().color();
    unchecked.icon = QIcon(tickedIcon(item->icon, tick, painter->device()->devicePixelRatio()));
    QProxyStyle::drawControl(element, &unchecked, painter, widget);
}

} // namespace Tavelune
