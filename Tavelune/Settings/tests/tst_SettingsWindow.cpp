/*
 * Drives the real settings window, reached through present(), which opens it or brings back the
 * open one, and current(), which is null when none is open. The window is shared state between the
 * tests, so each has to leave none behind: cleanup() closes it and waits until current() is null.
 * Within a test the tab is changed by present(), a toolbar item, an accessibility press or the
 * gear menu's action, and the title, checked item, page and height are then compared with the tab
 * shown. The height can lag behind the tab, so checks after a switch poll for it.
 */
#include "Tavelune/Settings/ProjectsTab.h"
#include "Tavelune/Settings/SettingsSoundView.h"
#include "Tavelune/Settings/SettingsTabList.h"
#include "Tavelune/Settings/SettingsWindow.h"
#include "Tavelune/Shell/PanelMenuActions.h"
#include "Tavelune/Stats/Stats.h"

#include "MoreUI/Localization/Localized.h"

#include <QAccessible>
#include <QAction>
#include <QActionGroup>
#include <QStandardPaths>
#include <QTest>
#include <QToolBar>

using namespace Tavelune;

// Qt Test runs initTestCase() once and cleanup() after each test, and after each row of a test
// that has a _data slot.
class tst_SettingsWindow : public QObject
{
    Q_OBJECT
private slots:
    // From here on QStandardPaths answers with test folders in place of the user's own, so it has
    // to come before the first window.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void cleanup();
    void opensOnTheGeneralTab();
    void presentWithATabSwitchesAndRefits();
    void presentWithoutATabKeepsTheTab();
    void toolbarItemsSelectTheirTab();
    void tabsReadAsPageTabs();
    void closingForgetsTheTab();
    void escapeDoesNotClose();
    void undoStepsTheStatisticsHistory();
    void gearMenuOpensAtTheAskedTab_data();
    void gearMenuOpensAtTheAskedTab();
};

namespace {

// Computed from the page shown at the moment of the call, so it must be called after the switch.
// Inside QTRY_COMPARE it is worked out again at each poll.
int expectedHeight(SettingsWindow &window)
{
    return window.toolbar().sizeHint().height() + SettingsWindow::contentHeight(*window.tabView());
}

} // namespace

void tst_SettingsWindow::cleanup()
{
    if (SettingsWindow *window = SettingsWindow::current())
        window->close();
    // Polls because current() may still answer while the close is being finished in the event
    // loop. A window left over would be reused by the next test's present().
    QTRY_VERIFY(!SettingsWindow::current());
}

void tst_SettingsWindow::opensOnTheGeneralTab()
{
    SettingsWindow &window = SettingsWindow::present();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QCOMPARE(window.selectedTab(), SettingTab::appearance);
    QCOMPARE(window.windowTitle(), MoreUI::localized(QStringLiteral("prefs_general_navTitle")));
    QCOMPARE(window.objectName(), QStringLiteral("wnd_Preferences"));
    QCOMPARE(window.width(), SettingsWindow::contentWidth);
    QCOMPARE(window.height(), expectedHeight(window));
    // The expected height comes from the same page as the real one, so both would agree on a
    // collapsed page too; this bound rules that out.
    QVERIFY(window.height() > 300);
    QVERIFY(window.toolbarItem(SettingTab::appearance).isChecked());
    QCOMPARE(window.toolbarItem(SettingTab::projects).objectName(), QStringLiteral("settings.tab.projects"));
    // In an exclusive group, checking one item unchecks the one before, which keeps a single tab
    // marked.
    QVERIFY(window.toolbarItem(SettingTab::sound).actionGroup()->isExclusive());
    // Centred on the screen.
    const QRect screen = window.screen()->availableGeometry();
    // Two pixels of slack, since the centre of a rectangle with integer sides is rounded.
    QVERIFY(qAbs(window.frameGeometry().center().x() - screen.center().x()) <= 2);
}

void tst_SettingsWindow::presentWithATabSwitchesAndRefits()
{
    SettingsWindow &window = SettingsWindow::present(SettingTab::sound);
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QVERIFY(qobject_cast<SettingsSoundView *>(window.tabView()));
    // Taken before the switch, as the values the refit is measured against: the top has to stay,
    // the height has to change.
    const int top = window.geometry().top();
    const int soundHeight = window.height();
    // Compares addresses: a second present() has to hand back the open window and not build
    // another.
    QCOMPARE(&SettingsWindow::present(SettingTab::projects), &window);
    QCOMPARE(window.selectedTab(), SettingTab::projects);
    QCOMPARE(window.windowTitle(), MoreUI::localized(QStringLiteral("prefs_projects_navTitle")));
    QVERIFY(window.toolbarItem(SettingTab::projects).isChecked());
    QVERIFY(!window.toolbarItem(SettingTab::sound).isChecked());
    QVERIFY(qobject_cast<ProjectsTab *>(window.tabView()));
    // The window takes the projects tab's height for its width; the top edge stays.
    QTRY_COMPARE(window.height(), expectedHeight(window));
    // Without this the comparison above would prove little, as it would also pass if both tabs
    // needed the same height and nothing was refitted.
    QVERIFY(window.height() != soundHeight);
    QCOMPARE(window.geometry().top(), top);
}

void tst_SettingsWindow::presentWithoutATabKeepsTheTab()
{
    SettingsWindow &window = SettingsWindow::present();
    // Moves off the starting tab first; otherwise a present() that went back to it would look the
    // same as one that kept the tab.
    window.setSelectedTab(SettingTab::behaviour);
    QCOMPARE(&SettingsWindow::present(), &window);
    QCOMPARE(window.selectedTab(), SettingTab::behaviour);
    QTRY_COMPARE(window.height(), expectedHeight(window));
}

void tst_SettingsWindow::toolbarItemsSelectTheirTab()
{
    SettingsWindow &window = SettingsWindow::present();
    for (SettingTab tab : allSettingTabs) {
        // Triggers the action as a click on the item would. The height is waited for before the
        // next round, so each refit is seen by itself.
        window.toolbarItem(tab).trigger();
        QCOMPARE(window.selectedTab(), tab);
        QVERIFY(window.toolbarItem(tab).isChecked());
        QTRY_COMPARE(window.height(), expectedHeight(window));
    }
    // This policy, unlike Qt::NoContextMenu, also keeps the right click from being passed on to
    // the parent widget.
    QVERIFY(window.toolbar().contextMenuPolicy() == Qt::PreventContextMenu);
    QVERIFY(!window.toolbar().isMovable());
}

// A screen reader finds one list of five page tabs, the shown page's tab
// selected, and its press shows the page; nothing offers Qt's "Toggle", which
// checked a tab without changing the page.
void tst_SettingsWindow::tabsReadAsPageTabs()
{
    SettingsWindow &window = SettingsWindow::present();
    QAccessibleInterface *list = QAccessible::queryAccessibleInterface(&window.tabList());
    QVERIFY(list);
    QCOMPARE(list->role(), QAccessible::PageTabList);
    QCOMPARE(list->childCount(), int(allSettingTabs.size()));
    // The enum value serves as the child index, so the list has to hold its tabs in the order of
    // the enum. The comparison of names below fails when the two drift apart.
    const auto tabOf = [list](SettingTab tab) { return list->child(int(tab)); };
    for (SettingTab tab : allSettingTabs) {
        QAccessibleInterface *item = tabOf(tab);
        QCOMPARE(item->role(), QAccessible::PageTab);
        QCOMPARE(item->text(QAccessible::Name), MoreUI::localized(toolbarLabelKey(tab)));
        QCOMPARE(item->parent(), list);
        QCOMPARE(item->state().selected, tab == SettingTab::appearance);
        QVERIFY(item->state().focusable);
        QVERIFY(!item->state().checkable);
        QCOMPARE(item->actionInterface()->actionNames().value(0), QAccessibleActionInterface::pressAction());
        QVERIFY(!item->actionInterface()->actionNames().contains(QAccessibleActionInterface::toggleAction()));
    }
    // QApplication::focusWidget() answers only for the active window, so the window has to be
    // active before the focus is placed and followed.
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    window.tabList().button(SettingTab::appearance).setFocus(Qt::TabFocusReason);
    // Comes back to a tab already visited and ends on statistics, which the focus policy check at
    // the end counts on.
    for (SettingTab tab : { SettingTab::statistics, SettingTab::sound, SettingTab::statistics }) {
        tabOf(tab)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        QCOMPARE(window.selectedTab(), tab);
        // The focus on the tabs goes along to the one shown, the one Tab stop.
        QCOMPARE(QApplication::focusWidget(), &window.tabList().button(tab));
        QVERIFY(tabOf(tab)->text(QAccessible::Description).isEmpty());
        QCOMPARE(window.windowTitle(), MoreUI::localized(navigationTitleKey(tab)));
        for (SettingTab other : allSettingTabs)
            QCOMPARE(tabOf(other)->state().selected, other == tab);
    }
    // Only the shown tab is a Tab stop of the window.
    for (SettingTab tab : allSettingTabs)
        QCOMPARE(window.tabList().button(tab).focusPolicy(),
            tab == SettingTab::statistics ? Qt::TabFocus : Qt::NoFocus);
}

void tst_SettingsWindow::closingForgetsTheTab()
{
    SettingsWindow::present(SettingTab::behaviour).close();
    // Waits for the old window to be gone, so that the next present() has to make a new one and
    // cannot reuse the tab of the old.
    QTRY_VERIFY(!SettingsWindow::current());
    SettingsWindow &again = SettingsWindow::present();
    QCOMPARE(again.selectedTab(), SettingTab::appearance);
}

void tst_SettingsWindow::escapeDoesNotClose()
{
    SettingsWindow &window = SettingsWindow::present();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QTest::keyClick(&window, Qt::Key_Escape);
    // One pass of the event loop, so that a close merely queued by the key would have happened
    // before the checks.
    QTest::qWait(0);
    QVERIFY(window.isVisible());
    QCOMPARE(SettingsWindow::current(), &window);
}

void tst_SettingsWindow::undoStepsTheStatisticsHistory()
{
    SettingsWindow &window = SettingsWindow::present();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    // The window hands out the history of the shared statistics, the same object and not one of
    // its own.
    QCOMPARE(window.undoManager(), &Stats::shared().undoManager());
    int undone = 0;
    UndoManager &history = Stats::shared().undoManager();
    // Counts calls in place of undoing anything. The closure refers to a local variable while the
    // history is shared, so the entry must not outlive this test; it is registered on this object
    // so that removeAllActions() can take it out.
    history.registerUndo(this, [&undone] { ++undone; });
    QTest::keySequence(&window, QKeySequence::Undo);
    QCOMPARE(undone, 1);
    history.removeAllActions(this);
}

void tst_SettingsWindow::gearMenuOpensAtTheAskedTab_data()
{
    // The asked tab is a plain number, as the menu action receives it, and not the enum.
    QTest::addColumn<std::optional<int>>("asked");
    QTest::addColumn<SettingTab>("shown");
    QTest::newRow("no tab") << std::optional<int>() << SettingTab::appearance;
    QTest::newRow("projects") << std::optional<int>(4) << SettingTab::projects;
    QTest::newRow("statistics") << std::optional<int>(3) << SettingTab::statistics;
    // Five tabs give the values 0 to 4, so 7 names none and the window opens on the same tab as
    // with no request.
    QTest::newRow("out of range") << std::optional<int>(7) << SettingTab::appearance;
}

void tst_SettingsWindow::gearMenuOpensAtTheAskedTab()
{
    QFETCH(std::optional<int>, asked);
    QFETCH(SettingTab, shown);
    PanelMenuActions actions;
    // Starts without a window, since cleanup() closed the last one; the request therefore decides
    // the first tab shown.
    actions.openSettings(nullptr, asked);
    QVERIFY(SettingsWindow::current());
    QCOMPARE(SettingsWindow::current()->selectedTab(), shown);
}

QTEST_MAIN(tst_SettingsWindow)
#include "tst_SettingsWindow.moc"
