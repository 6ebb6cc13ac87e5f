/*
 * Fills two submenus of a given menu, one for the application and one for help, each call
 * appending a fresh submenu to the parent. Both build their entries through item(), which sets
 * text, icon and action in one step, and the callers then add a key or an enabled state to the
 * action it returns.
 */
#include "Tavelune/Shell/AppHelpMenus.h"

#include "Tavelune/About/AppLinks.h"
#include "Tavelune/About/ThirdPartyComponentsView.h"
#include "Tavelune/MainWindow/MainMenuActions.h"
#include "Tavelune/Shell/Ports/WhatsNewCoordinator.h"
#include "Tavelune/Shortcuts/ShortcutsView.h"
#include "Tavelune/Update/AppUpdater.h"

#include "MoreUI/Localization/Localized.h"
#include "MoreUI/Painting/SymbolIcons.h"

#include <QMenu>
#include <QPointer>

namespace Tavelune::AppHelpMenus {

namespace {

// A null `symbol` gives an entry without an icon. `titleKey` is read as UTF-8 because one key
// holds an ellipsis, which Latin-1 would garble.
template <class Act> QAction *item(QMenu &menu, const char *symbol, const char *titleKey, Act act)
{
    // The colour is taken once, so an entry already built keeps its icon colour if the palette
    // changes later.
    const QColor colour = menu.palette().color(QPalette::WindowText);
    const QIcon icon = symbol ? MoreUI::SymbolIcons::icon(QString::fromLatin1(symbol), colour) : QIcon();
    QAction *action = menu.addAction(icon, MoreUI::localized(QString::fromUtf8(titleKey)));
    // With the menu as context, the connection ends when the menu is destroyed.
    QObject::connect(action, &QAction::triggered, &menu, act);
    return action;
}

} // namespace

void addApplicationMenu(QMenu &parent, QWidget *window)
{
    QMenu &menu = *parent.addMenu(QStringLiteral("Tavelune"));
    // The window may be destroyed while the menu still exists; the guarded pointer then hands the
    // action null instead of a dangling address.
    QPointer<QWidget> from(window);
    item(menu, nullptr, "menu_line_about", [from] { MainMenuActions::shared().showAbout(from); });
    item(menu, "shippingbox", "about_thirdparty_menu", [] { showThirdPartyComponentsWindow(); });
    item(
        menu, "arrow.down.circle", "Check for Updates\u2026", [] { AppUpdater::shared().checkForUpdates(); });
    menu.addSeparator();
    item(menu, "gearshape", "menubar_menu_settings", [from] {
        MainMenuActions::shared().openSettings(from);
    })->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Comma));
}

void addHelpMenu(QMenu &parent, QWidget *window)
{
    QMenu &menu = *parent.addMenu(MoreUI::localized(QStringLiteral("menu_help_title")));
    QPointer<QWidget> from(window);
    item(menu, "sparkles", "menu_help_whats_new", [] { WhatsNewCoordinator::shared().showManually(); });
    item(menu, "keyboard", "menu_help_shortcuts", [] {
        showShortcutsWindow();
    })->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Slash));
    menu.addSeparator();
    // A build without a web site or support address offers neither.
    item(menu, "globe", "menu_help_website", [] { AppLinks::openProductWebsite(); })
        ->setEnabled(!AppLinks::productWebsite().isEmpty());
    menu.addSeparator();
    // Read once while building, so both mail entries always agree.
    const bool mail = !AppLinks::supportAddress().isEmpty();
    item(menu, "paperplane.fill", "menu_help_request_feature",
        [from] { MainMenuActions::shared().requestFeature(from); })->setEnabled(mail);
    item(menu, "lifepreserver", "menu_help_contact_support",
        [from] { MainMenuActions::shared().contactSupport(from); })->setEnabled(mail);
}

} // namespace Tavelune::AppHelpMenus
