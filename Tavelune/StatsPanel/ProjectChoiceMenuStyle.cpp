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
    style->setParent(&menu);
    menu.setStyle(style);
}

QPixmap ProjectChoiceMenuStyle::tickedIcon(const QIcon &icon, const QColor &color, qreal dpr)
{
    const int size = ProjectMenuItemLabel::menuIconSize;
    QPixmap pixmap = icon.pixmap(QSize(size, size), dpr);
    pixmap.setDevicePixelRatio(dpr);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath tick;
    tick.moveTo(0.5, 8.2);
    tick.lineTo(2.8, 10.6);
    tick.lineTo(6.5, 5.2);
    painter.setPen(QPen(color, 1.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawPath(tick);
    return pixmap;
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
    unchecked.checked = false;
    const QColor tick = (item->state & State_Selected) ? item->palette.highlightedText().color()
                                                       : item->palette.text().color();
    unchecked.icon = QIcon(tickedIcon(item->icon, tick, painter->device()->devicePixelRatio()));
    QProxyStyle::drawControl(element, &unchecked, painter, widget);
}

} // namespace Tavelune
