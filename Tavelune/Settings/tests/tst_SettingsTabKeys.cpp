/*
 * Opens the settings window on a chosen tab, gives the focus to a chosen widget, presses keys
 * through XTestKeys and waits until the expected tab is selected and its button has the focus. The
 * keys come back through the X server as events, so results are polled rather than read at once,
 * and the window must be active before the first press. initTestCase insists on the xcb platform,
 * and cleanup closes the window so that no row inherits the tab or focus of the one before.
 */
#include "Tavelune/Settings/ProjectsTab.h"
#include "Tavelune/Settings/ProjectsTableController.h"
#include "Tavelune/Settings/SettingsBehaviourView.h"
#include "Tavelune/Settings/SettingsSwitch.h"
#include "Tavelune/Settings/SettingsTabList.h"
#include "Tavelune/Settings/SettingsWindow.h"

#include <QLineEdit>
#include <QListView>
#include <QStandardPaths>
#include <QTest>

// Last: the X headers' macros would trip the headers after them.
#include "Tavelune/Shell/tests/XTestKeys.h"

using namespace Tavelune;
using namespace XTestKeys;

// The settings window's tab keys as the X server delivers them, wherever the
// focus is: a focused control could take a key before the window's shortcuts.
class tst_SettingsTabKeys : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();
    void switchTabsFromAnywhere_data();
    void switchTabsFromAnywhere();
    void arrowsMoveAlongTheTabs();
};

void tst_SettingsTabKeys::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
}

// Runs after each data row, a failed one too. There may be no window if a test stopped early, and
// a closed one may take some turns of the event loop to go.
void tst_SettingsTabKeys::cleanup()
{
    if (SettingsWindow *window = SettingsWindow::current())
        window->close();
    QTRY_VERIFY(!SettingsWindow::current());
}

void tst_SettingsTabKeys::switchTabsFromAnywhere_data()
{
    // The tabs run appearance, sound, behaviour, statistics, projects, and both directions wrap:
    // back from appearance gives projects, on from projects gives appearance.
    QTest::addColumn<SettingTab>("from");
    QTest::addColumn<QString>("focus");
    QTest::addColumn<QList<unsigned>>("keys");
    QTest::addColumn<SettingTab>("to");
    QTest::newRow("Ctrl+Tab on the tab")
        << SettingTab::appearance << "tab" << QList { controlKey, tabKey } << SettingTab::sound;
    QTest::newRow("Ctrl+Shift+Tab past the first")
        << SettingTab::appearance << "tab" << QList { controlKey, shiftKey, tabKey } << SettingTab::projects;
    QTest::newRow("Ctrl+PageDown on a switch")
        << SettingTab::behaviour << "switch" << QList { controlKey, pageDownKey } << SettingTab::statistics;
    QTest::newRow("Ctrl+PageUp on a switch")
        << SettingTab::behaviour << "switch" << QList { controlKey, pageUpKey } << SettingTab::sound;
    QTest::newRow("Ctrl+Tab on a switch")
        << SettingTab::behaviour << "switch" << QList { controlKey, tabKey } << SettingTab::statistics;
    QTest::newRow("Ctrl+PageDown in the list past the last")
        << SettingTab::projects << "list" << QList { controlKey, pageDownKey } << SettingTab::appearance;
    QTest::newRow("Ctrl+PageUp while naming a project")
        << SettingTab::projects << "title field" << QList { controlKey, pageUpKey } << SettingTab::statistics;
    QTest::newRow("Ctrl+Shift+Tab while naming a project")
        << SettingTab::projects << "title field" << QList { controlKey, shiftKey, tabKey }
        << SettingTab::statistics;
}

void tst_SettingsTabKeys::switchTabsFromAnywhere()
{
    QFETCH(SettingTab, from);
    QFETCH(QString, focus);
    QFETCH(QList<unsigned>, keys);
    QFETCH(SettingTab, to);
    SettingsWindow &window = SettingsWindow::present(from);
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QWidget *target = &window.tabList().button(from);
    if (focus == u"switch") {
        // The casts are used unchecked, so a "switch" row must start on the behaviour tab, and a
        // "list" or "title field" row on projects.
        target = &qobject_cast<SettingsBehaviourView *>(window.tabView())->toggle(1);
    } else if (focus == u"list") {
        target = qobject_cast<ProjectsTab *>(window.tabView())->table().tableView();
    } else if (focus == u"title field") {
        qobject_cast<ProjectsTab *>(window.tabView())->table().startDraft();
        // The draft's field takes the focus by itself, perhaps a little later. The target is read
        // only once a line edit has the focus; before that it could be some other widget.
        QTRY_VERIFY(qobject_cast<QLineEdit *>(QApplication::focusWidget()));
        target = QApplication::focusWidget();
    }
    target->setFocus(Qt::TabFocusReason);
    // The keys go to whatever has the focus, so the press waits until that is the target.
    QTRY_COMPARE(QApplication::focusWidget(), target);
    press(keys);
    QTRY_COMPARE(window.selectedTab(), to);
    QVERIFY(window.tabList().item(to).isChecked());
    // The focus on the tabs, or on the page that went, comes to the tab shown.
    QTRY_COMPARE(QApplication::focusWidget(), &window.tabList().button(to));
}

void tst_SettingsTabKeys::arrowsMoveAlongTheTabs()
{
    SettingsWindow &window = SettingsWindow::present();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    SettingsTabList &tabs = window.tabList();
    tabs.button(SettingTab::appearance).setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(tabs.button(SettingTab::appearance).hasFocus());
    // Presses one key and waits for both the selection and the focus, as an arrow has to move the
    // two together. The next step starts from the tab this one reached.
    const auto step = [&](unsigned key, SettingTab expected) {
        press({ key });
        QTRY_COMPARE(window.selectedTab(), expected);
        QTRY_VERIFY(tabs.button(expected).hasFocus());
    };
    step(rightKey, SettingTab::sound);
    step(endKey, SettingTab::projects);
    // From the last tab, Right wraps to the first, and Left in the next step wraps back to the
    // last.
    step(rightKey, SettingTab::appearance);
    step(leftKey, SettingTab::projects);
    step(homeKey, SettingTab::appearance);

    // The tabs are one Tab stop: Tab goes into the page, Shift+Tab comes back
    // to the shown tab.
    press({ tabKey });
    // With no focus widget isAncestorOf() gets null and answers false, so the polling simply goes
    // on.
    QTRY_VERIFY(window.tabView()->isAncestorOf(QApplication::focusWidget()));
    press({ shiftKey, tabKey });
    QTRY_VERIFY(tabs.button(SettingTab::appearance).hasFocus());
}

QTEST_MAIN(tst_SettingsTabKeys)
#include "tst_SettingsTabKeys.moc"
