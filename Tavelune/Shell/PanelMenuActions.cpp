#include "Tavelune/Shell/PanelMenuActions.h"

#include "Tavelune/Shell/AppCommands.h"
#include "Tavelune/Shell/AppDelegate.h"
#include "Tavelune/Shell/AppHelpMenus.h"
#include "Tavelune/WhatsNew/SupportMail.h"

#include <QMenu>

namespace Tavelune {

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
