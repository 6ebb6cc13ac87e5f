/*
 * Recolours marked menu items by changing the palette they are drawn with. markDestructive stores
 * a flag on the action and installs the style on its menu; drawControl later finds the action
 * behind an item and reads the flag.
 */
#include "MoreUI/Styles/DestructiveMenuStyle.h"

#include "MoreUI/Painting/SystemColors.h"

#include <QApplication>
#include <QMenu>
#include <QStyleOptionMenuItem>

namespace MoreUI {

namespace {

constexpr char destructiveProperty[] = "moreui_destructive";

} // namespace

void DestructiveMenuStyle::markDestructive(QMenu &menu, QAction &action)
{
    // Set ahead of the early return, so a second item in a menu that already has the style is
    // marked too.
    action.setProperty(destructiveProperty, true);
    if (qobject_cast<DestructiveMenuStyle *>(menu.style()))
        return;
    auto *style = new DestructiveMenuStyle;
    // QWidget::setStyle does not take ownership, so the parent is what deletes the style.
    style->setParent(&menu);
    menu.setStyle(style);
}

bool DestructiveMenuStyle::isDestructive(const QAction &action)
{
    return action.property(destructiveProperty).toBool();
}

void DestructiveMenuStyle::drawControl(
    ControlElement element, const QStyleOption *option, QPainter *painter, const QWidget *widget) const
{
    const auto *item = qstyleoption_cast<const QStyleOptionMenuItem *>(option);
    const auto *menu = qobject_cast<const QMenu *>(widget);
    // The option carries no action, so the menu is asked which one lies at the item's centre.
    const QAction *action
        = (element == CE_MenuItem && item && menu) ? menu->actionAt(item->rect.center()) : nullptr;
    // A non-null action implies a non-null item, so the state may be read once the first test has
    // passed.
    if (!action || !isDestructive(*action) || !(item->state & State_Enabled)
        || (item->state & State_Selected)) {
        QProxyStyle::drawControl(element, option, painter, widget);
        return;
    }
    QStyleOptionMenuItem red(*item);
    for (const QPalette::ColorRole role : { QPalette::Text, QPalette::WindowText, QPalette::ButtonText })
        red.palette.setColor(role, SystemColors::red());
    QProxyStyle::drawControl(element, &red, painter, widget);
}

int DestructiveMenuStyle::styleHint(
    StyleHint hint, const QStyleOption *option, const QWidget *widget, QStyleHintReturn *returnData) const
{
    const QStyle *application = QApplication::style();
    // Without the test against this, the style would call itself endlessly if it were set on the
    // whole application.
    if (application && application != this)
        return application->styleHint(hint, option, widget, returnData);
    return QProxyStyle::styleHint(hint, option, widget, returnData);
}

} // namespace MoreUI
