#pragma once

class QMenu;
class QWidget;

namespace Tavelune {

// The program's own menus beside the command menus: the application menu
// (About, credits, update check, settings) and the Help menu (What's New,
// shortcuts, web site, a feature request, support). Like every menu item, none is ever disabled.
namespace AppHelpMenus {

// `window` is the window the menu is opened from, or none.
void addApplicationMenu(QMenu &menu, QWidget *window);
void addHelpMenu(QMenu &menu, QWidget *window);
// The settings item's key (Ctrl+,) on `window` while its menu is closed.
void installSettingsShortcut(QWidget &window);

} // namespace AppHelpMenus
} // namespace Tavelune
