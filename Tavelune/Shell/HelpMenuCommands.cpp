/*
 * Fills the Help menu with its five commands and gives them texts and icons. The accessors find an
 * action by its place in the list, so the order of the add() calls must match them; separators
 * take no place. No command passes a test to add(), so refresh() leaves the enabled states set
 * here alone.
 */
#include "Tavelune/Shell/HelpMenuCommands.h"

#include "Tavelune/About/AppLinks.h"
#include "Tavelune/MainWindow/MainMenuActions.h"
#include "Tavelune/Shell/Ports/WhatsNewCoordinator.h"
#include "Tavelune/Shortcuts/ShortcutsView.h"

#include "MoreUI/Localization/Localized.h"
#include "MoreUI/Painting/SymbolIcons.h"

#include <QAction>
#include <QApplication>

namespace Tavelune {

HelpMenuCommands::HelpMenuCommands(std::function<QWidget *()> window, QObject *parent)
    : CommandMenu(QStringLiteral("menu_help_title"), parent)
{
    add([] { WhatsNewCoordinator::shared().showManually(); });
    QAction *keys = add([] { showShortcutsWindow(); });
    keys->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Slash));
    keys->setShortcutContext(Qt::WindowShortcut);
    addSeparator();
    // A build without a web site or support address offers neither.
    add([] { AppLinks::openProductWebsite(); })->setEnabled(!AppLinks::productWebsite().isEmpty());
    addSeparator();
    const bool mail = !AppLinks::supportAddress().isEmpty();
    // window() is asked when the item is chosen, not now, so the window need not exist yet.
    add([window] { MainMenuActions::shared().requestFeature(window()); })->setEnabled(mail);
    add([window] { MainMenuActions::shared().contactSupport(window()); })->setEnabled(mail);
    // Called here because the base constructor cannot reach this class's updateTitles(), and after
    // the last add() because updateTitles() touches all five actions.
    refresh();
}

void HelpMenuCommands::updateTitles()
{
    // Read again on every refresh, so the icons are redrawn in the text colour of the current
    // palette.
    const QColor colour = QApplication::palette().color(QPalette::WindowText);
    const auto set = [&colour](QAction &action, const char *symbol, const char *key) {
        action.setText(MoreUI::localized(QString::fromLatin1(key)));
        action.setIcon(MoreUI::SymbolIcons::icon(QString::fromLatin1(symbol), colour));
    };
    set(whatsNew(), "sparkles", "menu_help_whats_new");
    set(shortcuts(), "keyboard", "menu_help_shortcuts");
    set(website(), "globe", "menu_help_website");
    set(requestFeature(), "paperplane.fill", "menu_help_request_feature");
    set(contactSupport(), "lifepreserver", "menu_help_contact_support");
}

} // namespace Tavelune
