#include "Tavelune/Shell/PanelMenuActions.h"

#include "Tavelune/Shell/AppCommands.h"
#include "Tavelune/Shell/AppDelegate.h"

namespace Tavelune {

void PanelMenuActions::showAbout(QWidget *)
{
    if (AppDelegate *delegate = AppDelegate::shared())
        delegate->showAboutWindow();
}

void PanelMenuActions::addCommandMenus(QMenu &menu)
{
    AppCommands::shared().addMenusTo(menu);
}

} // namespace Tavelune
