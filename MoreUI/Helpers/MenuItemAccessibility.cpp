#include "MoreUI/Helpers/MenuItemAccessibility.h"

#include <QAccessible>
#include <QMenu>

namespace MoreUI {

namespace {

void bindMenuItems(QMenu &menu)
{
    for (QAction *action : menu.actions()) {
        // Only an action some menu has shown has an object; the menu makes
        // one bound to itself when asked for its items.
        QAccessibleInterface *item = QAccessible::queryAccessibleInterface(action);
        if (!item)
            continue;
        const QAccessibleInterface *owner = item->parent();
        if (!owner || owner->object() != &menu)
            QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(item));
    }
}

} // namespace

void bindMenuItemsOnShow(QMenu &menu)
{
    QObject::connect(&menu, &QMenu::aboutToShow, &menu, [&menu] { bindMenuItems(menu); });
}

} // namespace MoreUI
