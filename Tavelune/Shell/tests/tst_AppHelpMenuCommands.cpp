/*
 * Builds the application and help menus from their command objects in a bare QMenu and checks
 * titles, order, shortcuts and effects by triggering actions directly; no menu is opened. Each
 * test reaches the submenu through the parent's first action and finds entries by localized text.
 * Effects show up in a quit counter, in the process-wide updater and third-party window, and in a
 * counting coordinator placed in the shared slot.
 */
#include "Tavelune/About/ThirdPartyComponentsView.h"
#include "Tavelune/MainWindow/SingletonWindow.h"
#include "Tavelune/Shell/ApplicationMenuCommands.h"
#include "Tavelune/Shell/HelpMenuCommands.h"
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
    // A separator becomes "-", so comparing the list checks the grouping of the entries as well as
    // their order.
    for (const QAction *action : menu.actions())
        result << (action->isSeparator() ? QStringLiteral("-") : action->text());
    return result;
}

// Gives the first action whose text matches exactly, or null if there is none. Most callers use
// the result at once, so they rely on an earlier comparison of the titles.
QAction *named(const QMenu &menu, const QString &title)
{
    for (QAction *action : menu.actions())
        if (action->text() == title)
            return action;
    return nullptr;
}

class CountingWhatsNew final : public WhatsNewCoordinator
{
public:
    void showManually() override { ++shown; }
    int shown = 0;
};

} // namespace

class tst_AppHelpMenuCommands : public QObject
{
    Q_OBJECT
private slots:
    void applicationMenuItemsAct();
    void helpMenuItems();
    void whatsNewShowsTheReleasesOnDemand();
};

void tst_AppHelpMenuCommands::applicationMenuItemsAct()
{
    // Declared before the commands because their quit callback holds a reference to it.
    int quits = 0;
    ApplicationMenuCommands commands([] { return nullptr; }, [&quits] { ++quits; });
    QMenu parent;
    commands.addTo(parent);
    QMenu *menu = parent.actions().at(0)->menu();
    QVERIFY(menu);
    QCOMPARE(parent.actions().at(0)->text(), QStringLiteral("Tavelune"));
    // This key is the English text itself and holds a non-ASCII ellipsis, hence the explicit UTF-8
    // decoding.
    const QString check = localized(QString::fromUtf8("Check for Updates\u2026"));
    QCOMPARE(titles(*menu),
        (QStringList { localized("menu_line_about"), localized("about_thirdparty_menu"), check, "-",
            localized("menubar_menu_settings"), "-", localized("menubar_menu_quit") }));
    for (const QAction *action : menu->actions())
        QVERIFY(action->isEnabled());
    QCOMPARE(
        named(*menu, localized("menubar_menu_settings"))->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Comma));
    QAction *quit = named(*menu, localized("menubar_menu_quit"));
    QCOMPARE(quit->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Q));
    quit->trigger();
    QCOMPARE(quits, 1);

    // The updater is process-wide, so this holds only while nothing earlier in the run has created
    // it. It shows that building the menu creates none and that triggering the entry does.
    QVERIFY(!AppUpdater::exists());
    named(*menu, check)->trigger();
    QVERIFY(AppUpdater::exists());

    named(*menu, localized("about_thirdparty_menu"))->trigger();
    QVERIFY(thirdPartyComponentsWindow().window());
}

void tst_AppHelpMenuCommands::helpMenuItems()
{
    HelpMenuCommands commands([] { return nullptr; });
    QMenu parent;
    commands.addTo(parent);
    QCOMPARE(parent.actions().at(0)->text(), localized("menu_help_title"));
    QCOMPARE(titles(*parent.actions().at(0)->menu()),
        (QStringList { localized("menu_help_whats_new"), localized("menu_help_shortcuts"), "-",
            localized("menu_help_website"), "-", localized("menu_help_request_feature"),
            localized("menu_help_contact_support") }));
}

void tst_AppHelpMenuCommands::whatsNewShowsTheReleasesOnDemand()
{
    // The test keeps its own reference so it can read the count after the menu entry has reached
    // the coordinator through the shared slot.
    auto coordinator = std::make_shared<CountingWhatsNew>();
    WhatsNewCoordinator::setShared(coordinator);
    HelpMenuCommands commands([] { return nullptr; });
    QMenu parent;
    commands.addTo(parent);
    QAction *item = named(*parent.actions().at(0)->menu(), localized("menu_help_whats_new"));
    // The null check comes first, so a missing entry fails the test instead of crashing it.
    QVERIFY(item && !item->icon().isNull());
    item->trigger();
    QCOMPARE(coordinator->shown, 1);
    WhatsNewCoordinator::setShared(nullptr);
}

QTEST_MAIN(tst_AppHelpMenuCommands)
#include "tst_AppHelpMenuCommands.moc"
