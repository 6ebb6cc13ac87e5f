/*
 * Checks the application and help menus that static functions add to a given QMenu, and the
 * settings shortcut they install on a window. The menu tests pass a null window, read the submenu
 * from the parent's first action and trigger entries by localized text. What's New and the
 * settings are observed through recording objects put in shared slots, which the tests empty again
 * at the end; the updater and the third-party window are process-wide and stay.
 */
#include "Tavelune/About/ThirdPartyComponentsView.h"
#include "Tavelune/MainWindow/MainMenuActions.h"
#include "Tavelune/MainWindow/SingletonWindow.h"
#include "Tavelune/Shell/AppHelpMenus.h"
#include "Tavelune/Shell/Ports/WhatsNewCoordinator.h"
#include "Tavelune/Update/AppUpdater.h"

#include "MoreUI/Localization/Localized.h"

#include <QMenu>
#include <QTest>

using namespace Tavelune;
using MoreUI::localized;

namespace {

QStringList titles(const QMenu &menu)
{
    QStringList result;
    for (const QAction *action : menu.actions())
        result << (action->isSeparator() ? QStringLiteral("-") : action->text());
    return result;
}

QAction *named(const QMenu &menu, const QString &title)
{
    for (QAction *action : menu.actions())
        if (action->text() == title)
            return action;
    return nullptr;
}

// Notes each request to open the settings instead of opening them. The window pointers are not
// owned, so they are good for comparison only while the window lives.
class RecordingMenuActions final : public MainMenuActions
{
public:
    void openSettings(QWidget *window, std::optional<int> tab) override { opened.push_back({ window, tab }); }
    std::vector<std::pair<QWidget *, std::optional<int>>> opened;
};

class CountingWhatsNew final : public WhatsNewCoordinator
{
public:
    void showManually() override { ++shown; }
    int shown = 0;
};

} // namespace

class tst_AppHelpMenus : public QObject
{
    Q_OBJECT
private slots:
    void applicationMenuItemsAct();
    void helpMenuItems();
    void whatsNewShowsTheReleasesOnDemand();
    void settingsKeyOpensTheSettings();
};

void tst_AppHelpMenus::applicationMenuItemsAct()
{
    QMenu parent;
    AppHelpMenus::addApplicationMenu(parent, nullptr);
    QMenu *menu = parent.actions().at(0)->menu();
    QVERIFY(menu);
    const QString check = localized(QString::fromUtf8("Check for Updates\u2026"));
    // The list ends with the settings: this menu has no quit entry and no separator after them.
    QCOMPARE(titles(*menu),
        (QStringList { localized("menu_line_about"), localized("about_thirdparty_menu"), check, "-",
            localized("menubar_menu_settings") }));
    for (const QAction *action : menu->actions())
        QVERIFY(action->isEnabled());
    QCOMPARE(
        named(*menu, localized("menubar_menu_settings"))->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Comma));

    // Must run before anything else in the process creates the updater. Qt Test runs the slots in
    // the order they are declared, and this one is first.
    QVERIFY(!AppUpdater::exists());
    named(*menu, check)->trigger();
    QVERIFY(AppUpdater::exists());

    named(*menu, localized("about_thirdparty_menu"))->trigger();
    QVERIFY(thirdPartyComponentsWindow().window());
}

void tst_AppHelpMenus::helpMenuItems()
{
    QMenu parent;
    AppHelpMenus::addHelpMenu(parent, nullptr);
    QCOMPARE(parent.actions().at(0)->text(), localized("menu_help_title"));
    QCOMPARE(titles(*parent.actions().at(0)->menu()),
        (QStringList { localized("menu_help_whats_new"), localized("menu_help_shortcuts"), "-",
            localized("menu_help_website"), "-", localized("menu_help_request_feature"),
            localized("menu_help_contact_support") }));
}

void tst_AppHelpMenus::whatsNewShowsTheReleasesOnDemand()
{
    auto coordinator = std::make_shared<CountingWhatsNew>();
    WhatsNewCoordinator::setShared(coordinator);
    QMenu parent;
    AppHelpMenus::addHelpMenu(parent, nullptr);
    // The lookup gives null when the title is absent, which the next check catches before the icon
    // is read.
    QAction *item = named(*parent.actions().at(0)->menu(), localized("menu_help_whats_new"));
    QVERIFY(item && !item->icon().isNull());
    item->trigger();
    QCOMPARE(coordinator->shown, 1);
    WhatsNewCoordinator::setShared(nullptr);
}

void tst_AppHelpMenus::settingsKeyOpensTheSettings()
{
    auto actions = std::make_shared<RecordingMenuActions>();
    MainMenuActions::setShared(actions);
    QWidget window;
    AppHelpMenus::installSettingsShortcut(window);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // A window shortcut in Qt fires only while its window is active, and being exposed does not
    // make it active.
    QApplication::setActiveWindow(&window);
    QTest::keyClick(&window, Qt::Key_Comma, Qt::ControlModifier);
    // One key press must give exactly one request; the size_t cast is there because QCOMPARE wants
    // both sides of the same type.
    QCOMPARE(actions->opened.size(), size_t(1));
    QCOMPARE(actions->opened.front().first, &window);
    // An empty optional means the shortcut asked for no particular tab.
    QVERIFY(!actions->opened.front().second);
    MainMenuActions::setShared(nullptr);
}

QTEST_MAIN(tst_AppHelpMenus)
#include "tst_AppHelpMenus.moc"
