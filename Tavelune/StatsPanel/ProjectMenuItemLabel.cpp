/*
 * Gives menu actions a project's title and a colour dot icon, drawing each distinct dot once.
 * apply() takes its icon from menuIcon(), which builds one pixmap per pixel ratio by placing a dot
 * from colorDotImage() in a larger square. Both caches are static and unlocked, so calls belong on
 * the GUI thread.
 */
#include "Tavelune/StatsPanel/ProjectMenuItemLabel.h"

#include "Tavelune/Projects/ProjectColors.h"

#include <QAction>
#include <QGuiApplication>
#include <QHash>
#include <QPainter>
#include <QScreen>

namespace Tavelune {

namespace {

// An absent colour shares its cache entries with this text, so projectColor() has to give the same
// colour for both.
const QString freeFlowHex = QStringLiteral("#9B9BA0");

QPixmap drawDot(const std::optional<QString> &hex, double diameter, qreal dpr)
{
    // Rounding up keeps the edge at fractional ratios: 9 points at 1.25 is 11.25, so 12 pixels.
    // The minimum of 1 avoids a null pixmap, which cannot be painted on.
    const int side = qMax(1, qCeil(diameter * dpr));
    QPixmap dot(side, side);
    dot.setDevicePixelRatio(dpr);
    dot.fill(Qt::transparent);
    QPainter painter(&dot);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(projectColor(hex).toQColor());
    painter.drawEllipse(QRectF(0, 0, diameter, diameter));
    return dot;
}

QPixmap drawMenuIcon(const std::optional<QString> &hex, qreal dpr)
{
    const double size = ProjectMenuItemLabel::menuIconSize;
    const double d = ProjectMenuItemLabel::menuDotDiameter;
    QPixmap icon(qCeil(size * dpr), qCeil(size * dpr));
    icon.setDevicePixelRatio(dpr);
    icon.fill(Qt::transparent);
    QPainter painter(&icon);
    // The dot sits at the right edge, centred vertically, which leaves the left free for the tick
    // ProjectChoiceMenuStyle paints.
    painter.drawPixmap(QPointF(size - d, (size - d) / 2), ProjectMenuItemLabel::colorDotImage(hex, d, dpr));
    return icon;
}

} // namespace

void ProjectMenuItemLabel::apply(QAction &action, const QString &title, const std::optional<QString> &hex)
{
    action.setText(menuText(title));
    action.setIcon(menuIcon(hex));
    // Set on the action itself, this overrides an application-wide setting that hides menu icons.
    action.setIconVisibleInMenu(true);
}

QString ProjectMenuItemLabel::menuText(const QString &title)
{
    QString text = title;
    // Qt reads a single & in action text as a shortcut marker, so "R&D" is stored as "R&&D" and
    // shows as "R&D".
    return text.replace(u'&', QStringLiteral("&&"));
}

QString ProjectMenuItemLabel::colorDotKey(const std::optional<QString> &hex, double diameter)
{
    QString number = QString::number(diameter, 'g', 15);
    // Whole numbers gain a decimal part: a diameter of 8 ends the key in "@8.0", while 7.5 stays
    // "@7.5".
    if (!number.contains(u'.') && !number.contains(u'e'))
        number += QStringLiteral(".0");
    return hex.value_or(freeFlowHex) + u'@' + number;
}

QPixmap ProjectMenuItemLabel::colorDotImage(const std::optional<QString> &hex, double diameter, qreal dpr)
{
    // Only grows: one entry per colour text, size and pixel ratio ever drawn.
    // Never destroyed, so no pixmap outlives the application object at exit.
    static auto *cache = new QHash<QString, QPixmap>;
    const QString key = colorDotKey(hex, diameter) + u'x' + QString::number(dpr);
    auto it = cache->constFind(key);
    if (it == cache->constEnd())
        it = cache->insert(key, drawDot(hex, diameter, dpr));
    return *it;
}

QIcon ProjectMenuItemLabel::menuIcon(const std::optional<QString> &hex)
{
    static auto *icons = new QHash<QString, QIcon>;
    const QString key = hex.value_or(freeFlowHex);
    auto it = icons->constFind(key);
    if (it != icons->constEnd())
        return *it;
    // Ratios 1 and 2 are included whatever screens are attached. The list is gathered when a
    // colour is first asked for, and the cached icon keeps that set.
    QList<qreal> ratios { 1, 2 };
    for (const QScreen *screen : QGuiApplication::screens()) {
        if (!ratios.contains(screen->devicePixelRatio()))
            ratios.push_back(screen->devicePixelRatio());
    }
    QIcon icon;
    for (qreal dpr : ratios)
        icon.addPixmap(drawMenuIcon(hex, dpr));
    return *icons->insert(key, icon);
}

} // namespace Tavelune
