#pragma once

class QMenu;

namespace MoreUI {

// Qt makes one accessible object per action and binds it to the menu that
// first showed it. An action shown in several menus, one after another (a
// menu made anew at each opening, or two menus holding the same commands),
// then reads as an item of that first menu, and of none once that menu is
// gone: assistive technologies hear nothing when it becomes active. From now
// on, each time `menu` is about to show, its items are bound to it.
void bindMenuItemsOnShow(QMenu &menu);

} // namespace MoreUI
