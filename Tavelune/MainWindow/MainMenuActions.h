#pragma once

#include <memory>
#include <optional>

class QMenu;
class QWidget;

namespace Tavelune {

// What the gear menu's commands do. The settings window and the support mail
// are other parts of the program, which install their own actions with
// setShared(); until then each command says that it is not available yet.
// Main thread.
class MainMenuActions
{
public:
    virtual ~MainMenuActions() = default;

    static MainMenuActions &shared();
    static void setShared(std::shared_ptr<MainMenuActions> actions);

    // `window` is the window the menu was opened from; `tab` the settings tab
    // to open at (4: the projects); without one an open window keeps its tab
    // and a new one opens at the first.
    virtual void openSettings(QWidget *window, std::optional<int> tab = std::nullopt);
    virtual void contactSupport(QWidget *window);
    virtual void requestFeature(QWidget *window);
    virtual void showAbout(QWidget *window);
    // Appends the program's command menus, after a separator, to the gear's own
    // items; none by default.
    virtual void addCommandMenus(QMenu &menu);
};

} // namespace Tavelune
