#pragma once

#include "Tavelune/MainWindow/MainMenuActions.h"

namespace Tavelune {

// The gear menu's commands as the program installs them: the settings
// window, the support mail, the About window, and the Timer, Audio, View,
// application, Edit and Help menus after the gear's
// own items.
class PanelMenuActions final : public MainMenuActions
{
public:
    // Opens the settings window, at `tab` (0 general ... 4 projects) when given.
    void openSettings(QWidget *window, std::optional<int> tab = std::nullopt) override;
    void contactSupport(QWidget *window) override;
    void requestFeature(QWidget *window) override;
    void showAbout(QWidget *window) override;
    void addCommandMenus(QMenu &menu) override;
};

} // namespace Tavelune
