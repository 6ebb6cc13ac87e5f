#include "Tavelune/Shell/PanelMenuActions.h"

#include "Tavelune/Shell/AppCommands.h"

namespace Tavelune {

void PanelMenuActions::addCommandMenus(QMenu &menu)
{
    AppCommands::shared().addMenusTo(menu);
}

} // namespace Tavelune
