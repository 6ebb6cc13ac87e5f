/*
 * Fallback behaviour for the menu commands: the shared object lives in a SharedPort, and each
 * default command shows a notice over the given window, named by the string-table key the gear
 * menu uses for that item.
 */
#include "Tavelune/MainWindow/MainMenuActions.h"

#include "Tavelune/MainWindow/NotAvailableNotice.h"
#include "Tavelune/Timer/Ports/SharedPort.h"

#include <QString>

namespace Tavelune {

MainMenuActions &MainMenuActions::shared()
{
    return SharedPort<MainMenuActions>::get();
}

void MainMenuActions::setShared(std::shared_ptr<MainMenuActions> actions)
{
    SharedPort<MainMenuActions>::set(std::move(actions));
}

// The tab goes unused here, since the notice is the same for each tab.
void MainMenuActions::openSettings(QWidget *window, std::optional<int>)
{
    showNotAvailableNotice(window, QStringLiteral("menubar_menu_settings"));
}

void MainMenuActions::contactSupport(QWidget *window)
{
    showNotAvailableNotice(window, QStringLiteral("menu_help_contact_support"));
}

void MainMenuActions::requestFeature(QWidget *window)
{
    showNotAvailableNotice(window, QStringLiteral("menu_help_request_feature"));
}

void MainMenuActions::showAbout(QWidget *window)
{
    showNotAvailableNotice(window, QStringLiteral("menubar_menu_about"));
}

// Leaves the menu untouched.
void MainMenuActions::addCommandMenus(QMenu &)
{ }

} // namespace Tavelune
