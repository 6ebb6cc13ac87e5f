/*
 * Forwards the gear menu's commands to the settings window, the support mail and the application
 * delegate, ignoring the window each is given, and appends the shared command menus to the gear
 * menu.
 */
#include "Tavelune/Shell/PanelMenuActions.h"

#include "Tavelune/Settings/SettingsWindow.h"

#include "Tavelune/Shell/AppCommands.h"
#include "Tavelune/Shell/AppDelegate.h"
#include "Tavelune/WhatsNew/SupportMail.h"

#include <QMenu>

namespace Tavelune {

void PanelMenuActions::openSettings(QWidget *, std::optional<int> tab)
{
    // A missing number reaches the window as no tab, not as tab 0.
    SettingsWindow::present(tab ? settingTabAt(*tab) : std::nullopt);
}

void PanelMenuActions::contactSupport(QWidget *)
{
    SupportMail::shared().contactSupport();
}

void PanelMenuActions::requestFeature(QWidget *)
{
    SupportMail::shared().requestFeature();
}

void PanelMenuActions::showAbout(QWidget *)
{
    // Without a delegate the command does nothing.
    if (AppDelegate *delegate = AppDelegate::shared())
        delegate->showAboutWindow();
}

void PanelMenuActions::addCommandMenus(QMenu &menu)
{
    menu.addSeparator();
    AppCommands::shared().addMenusTo(menu);
    menu.addSeparator();
    AppCommands::shared().application().addTo(menu);
    AppCommands::shared().edit().addTo(menu);
    AppCommands::shared().help().addTo(menu);
}

} // namespace Tavelune
