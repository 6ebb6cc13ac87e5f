/*
 * Builds the application menu in two stages: the constructor adds the actions with their keys, and
 * updateTitles() gives them text and icons. The two are tied by position, since the accessors used
 * for the titles index the actions in the order they were added.
 */
#include "Tavelune/Shell/ApplicationMenuCommands.h"

#include "Tavelune/About/ThirdPartyComponentsView.h"
#include "Tavelune/MainWindow/MainMenuActions.h"
#include "Tavelune/Update/AppUpdater.h"

#include "MoreUI/Localization/Localized.h"
#include "MoreUI/Painting/SymbolIcons.h"

#include <QAction>
#include <QApplication>

namespace Tavelune {

ApplicationMenuCommands::ApplicationMenuCommands(
    std::function<QWidget *()> window, std::function<void()> quit, QObject *parent)
    : CommandMenu(QStringLiteral("menu_app_title"), parent)
{
    // `window` is called when the action fires, not here, so the dialog gets whichever window is
    // current then.
    add([window] { MainMenuActions::shared().showAbout(window()); });
    add([] { showThirdPartyComponentsWindow(); });
    add([] { AppUpdater::shared().checkForUpdates(); });
    addSeparator();
    QAction *settings = add([window] { MainMenuActions::shared().openSettings(window()); });
    settings->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Comma));
    addSeparator();
    QAction *ends = add(std::move(quit));
    ends->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
    for (QAction *action : actions())
        action->setShortcutContext(Qt::WindowShortcut);
    // Runs last because the titles need all five actions in place.
    refresh();
}

void ApplicationMenuCommands::updateTitles()
{
    // Read on every pass, so a refresh after a palette change recolours the icons.
    const QColor colour = QApplication::palette().color(QPalette::WindowText);
    const auto set = [&colour](QAction &action, const char *symbol, const char *key) {
        action.setText(MoreUI::localized(QString::fromUtf8(key)));
        action.setIcon(symbol ? MoreUI::SymbolIcons::icon(QString::fromLatin1(symbol), colour) : QIcon());
    };
    set(about(), nullptr, "menu_line_about");
    set(credits(), "shippingbox", "about_thirdparty_menu");
    set(checkForUpdates(), "arrow.down.circle", "Check for Updates\u2026");
    set(settings(), "gearshape", "menubar_menu_settings");
    set(quit(), nullptr, "menubar_menu_quit");
}

} // namespace Tavelune
