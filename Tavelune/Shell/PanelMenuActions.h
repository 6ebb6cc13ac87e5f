#pragma once

#include "Tavelune/MainWindow/MainMenuActions.h"

namespace Tavelune {

// The gear menu's commands as the program installs them: the Timer, Audio and
// View menus follow the gear's own items.
class PanelMenuActions final : public MainMenuActions
{
public:
    void addCommandMenus(QMenu &menu) override;
};

} // namespace Tavelune
