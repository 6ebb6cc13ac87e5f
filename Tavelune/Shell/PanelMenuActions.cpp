#include "Tavelune/Shell/PanelMenuActions.h"

#include "Tavelune/Settings/SettingsWindow.h"

#include "Tavelune/Shell/AppCommands.h"
#include "Tavelune/Shell/AppDelegate.h"
#include "Tavelune/Shell/AppHelpMenus.h"

#include <QMenu>

namespace Tavelune {

void PanelMenuActions::openSettings(QWidget *, std::optional<int> tab)
{
    SettingsWindow::present(tab ? settingTabAt(*tab) : std::nullopt);
}

void PanelMenuActions::showAbout(QWidget *)
{
    if (AppDelegate *delegate = AppDelegate::shared())
        delegate->showAboutWindow();
}

void PanelMenuActions::addCommandMenus(QMenu &menu)
{
    menu.addSeparator();
    AppCommands::shared().addMenusTo(menu);
    menu.addSeparator();
    QWidget *window = menu.parentWidget() ? menu.parentWidget()->window() : nullptr;
    AppHelpMenus::addApplicationMenu(menu, window);
    AppCommands::shared().edit().addTo(menu);
    AppHelpMenus::addHelpMenu(menu, window);
}

} // namespace Tavelune
