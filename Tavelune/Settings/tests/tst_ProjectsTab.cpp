/*
 * Drives the projects tab with simulated clicks and keys over a test model, then checks both the
 * widgets' state and the projects in that model. Cases that need the tab build their own rig, so
 * changes made in one do not reach the next; what they share is the time zone and locale set
 * before the first case. Where a confirmation is expected, its answer is arranged with answerAlert
 * before the click or key that opens it. The checks then read the model, the selected identifier
 * and the button states, since one action has to keep the three in step.
 */
#include "Tavelune/Settings/PlusMinusBtns.h"
#include "Tavelune/Settings/ProjectsTab.h"
#include "Tavelune/Settings/ProjectsTableController.h"
#include "Tavelune/Settings/SettingsHelpButton.h"
#include "Tavelune/Settings/tests/ProjectsTableRig.h"
#include "Tavelune/StatsPanel/tests/ProjectsUiTestKit.h"

#include "MoreUI/Localization/Localized.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

using namespace Tavelune;
using namespace StatsFixtures;
using namespace ProjectsUiTestKit;

namespace {

// The result depends on the forced locale, so expected texts are looked up inside the test
// functions, after initTestCase has run.
QString localized(const char *key)
{
    return MoreUI::localized(QString::fromLatin1(key));
}

// The tab over a test model, shown, with silent confirmations.
struct TabRig
{
    // Must stay declared before the tab, which takes a reference to its model: members are built
    // in this order and destroyed in reverse, so the model outlives the tab.
    ProjectsTestModel projects;
    ProjectsTab tab;

    // Without a seed the list starts empty.
    explicit TabRig(const StatsFile &seed = {})
        : projects(seed)
        , tab(*projects.model)
    {
        tab.table().setAlertSound([] {});
        // The height is asked for the same width that is set, so the layout gets what it needs at
        // 470 pixels.
        tab.resize(470, tab.heightForWidth(470));
        tab.show();
    }

    // Takes a table row, not a project number: with four projects, row 1 is project 2. The row
    // becomes both current and selected, replacing an earlier selection.
    void select(int row)
    {
        tab.table().tableView()->selectionModel()->setCurrentIndex(
            tab.table().tableModel().index(row), QItemSelectionModel::ClearAndSelect);
    }
};

} // namespace

class tst_ProjectsTab : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void plusMinusButtons();
    void emptyTextAndDraft();
    void archiveButton();
    void buttonsActOnlyOnASelection_data();
    void buttonsActOnlyOnASelection();
    void deleteAsksFirst();
    void deletingTheLastProjectByKeysLeavesTheFocusOnAdd();
    void heightFollowsTheLayout();
};

void tst_ProjectsTab::initTestCase()
{
    // Has to run before a rig is made: several checks compare with literal English texts.
    qputenv("TZ", "UTC");
    MoreUI::setForceCurrentLocale(QStringLiteral("en"));
}

void tst_ProjectsTab::plusMinusButtons()
{
    int plus = 0;
    int minus = 0;
    PlusMinusBtns pair([&plus] { ++plus; }, [&minus] { ++minus; });
    // Two buttons of 25 pixels with one pixel between them: the second starts at 26, and 26 + 25 =
    // 51.
    QCOMPARE(pair.size(), QSize(51, 20));
    QCOMPARE(pair.plusButton()->text(), QStringLiteral("+"));
    QCOMPARE(pair.minusButton()->text(), QString(QChar(0x2014))); // the em dash
    QCOMPARE(pair.plusButton()->geometry(), QRect(0, 0, 25, 20));
    QCOMPARE(pair.minusButton()->geometry(), QRect(26, 0, 25, 20));
    QCOMPARE(pair.plusButton()->accessibleName(), localized("prefs_projects_add"));
    QCOMPARE(pair.minusButton()->accessibleName(), localized("prefs_projects_delete"));
    // The click counts differ on purpose: swapped callbacks would give 2 and 1 instead of 1 and 2.
    QTest::mouseClick(pair.plusButton(), Qt::LeftButton);
    QTest::mouseClick(pair.minusButton(), Qt::LeftButton);
    QTest::mouseClick(pair.minusButton(), Qt::LeftButton);
    QCOMPARE(plus, 1);
    QCOMPARE(minus, 2);
}

void tst_ProjectsTab::emptyTextAndDraft()
{
    TabRig rig;
    // The help button says which section it explains, as every other one does.
    QCOMPARE(rig.tab.helpButton()->accessibleName(),
        MoreUI::localized(QStringLiteral("prefs_help_a11y_label"), localized("prefs_projects_box_title")));
    QVERIFY(rig.tab.showsEmptyText());
    // The draft row alone hides the empty text, while its name is still being edited.
    QTest::mouseClick(rig.tab.plusMinus()->plusButton(), Qt::LeftButton);
    QVERIFY(!rig.tab.showsEmptyText());
    QVERIFY(rig.tab.table().delegate().activeEditor());
    QVERIFY(!rig.tab.archiveButton()->isEnabled()); // the draft row is selected
    // No answer is arranged, because dropping a draft is expected to go without a question.
    QTest::mouseClick(rig.tab.plusMinus()->minusButton(), Qt::LeftButton);
    QVERIFY(!rig.tab.table().isDrafting());
    QVERIFY(rig.tab.showsEmptyText());
}

void tst_ProjectsTab::archiveButton()
{
    // Projects 1 to 3 are active and project 4 is archived, in rows 0 to 3.
    TabRig rig(fourProjects());
    QPushButton *archive = rig.tab.archiveButton();
    QVERIFY(!archive->isEnabled());
    QCOMPARE(archive->text(), localized("prefs_projects_archive"));

    rig.select(1);
    QVERIFY(archive->isEnabled());
    QString asked;
    // Answer 1 declines and answer 0 confirms, as the checks on archivedAt after each click show.
    // The text is copied while the box is open.
    answerAlert(1, [&asked](QMessageBox &box) { asked = box.text(); });
    archive->click();
    QCOMPARE(asked, QStringLiteral("Archive \u201CProject 2\u201D?"));
    QVERIFY(!rig.projects.projectIn(uuid(2)).archivedAt);

    answerAlert(0);
    archive->click();
    QVERIFY(rig.projects.projectIn(uuid(2)).archivedAt);
    // Still selected in the archived section, and the button now unarchives.
    QCOMPARE(rig.tab.table().selectedId(), uuid(2));
    // The rows are now 1, 3, 2, 4, so project 2 heads the archived section at row 2. The lookup
    // compares with a row built from the model's current project, so a row still showing the old
    // state would not be found.
    QCOMPARE(
        rig.tab.table().rows().indexOf(ProjectsTableRowItem::project(rig.projects.projectIn(uuid(2)))), 2);
    QCOMPARE(archive->text(), localized("prefs_projects_unarchive"));
    rig.projects.endEvent();

    // Undo moves it back among the active projects.
    rig.projects.undo().undo();
    QVERIFY(!rig.projects.projectIn(uuid(2)).archivedAt);
    // The caption follows the project's state even when undo, not the button, changed it.
    QCOMPARE(archive->text(), localized("prefs_projects_archive"));
    rig.projects.endEvent();

    // An archived project is unarchived at once.
    rig.select(3);
    // Undo has restored the order 1, 2, 3, 4, so row 3 is project 4 again.
    QCOMPARE(archive->text(), localized("prefs_projects_unarchive"));
    archive->click();
    QVERIFY(!QApplication::activeModalWidget());
    QVERIFY(!rig.projects.projectIn(uuid(4)).archivedAt);
    QCOMPARE(rig.projects.undo().undoActionName(), QStringLiteral("Unarchive \u201CProject 4\u201D"));
}

void tst_ProjectsTab::buttonsActOnlyOnASelection_data()
{
    // The two buttons differ on the draft row: it can be dropped with minus, but it is no project
    // that could be archived.
    QTest::addColumn<bool>("seeded");
    QTest::addColumn<QString>("selection");
    QTest::addColumn<bool>("archives");
    QTest::addColumn<bool>("deletes");
    QTest::newRow("no projects") << false << "none" << false << false;
    QTest::newRow("nothing selected") << true << "none" << false << false;
    QTest::newRow("a project") << true << "project" << true << true;
    QTest::newRow("the draft row") << true << "draft" << false << true;
}

void tst_ProjectsTab::buttonsActOnlyOnASelection()
{
    QFETCH(bool, seeded);
    QFETCH(QString, selection);
    QFETCH(bool, archives);
    QFETCH(bool, deletes);
    TabRig rig(seeded ? fourProjects() : StatsFile {});
    if (selection == u"project")
        rig.select(1);
    else if (selection == u"draft")
        QTest::mouseClick(rig.tab.plusMinus()->plusButton(), Qt::LeftButton);
    QCOMPARE(rig.tab.archiveButton()->isEnabled(), archives);
    QCOMPARE(rig.tab.plusMinus()->minusButton()->isEnabled(), deletes);
    // Plus stays enabled in each of the data rows, also while a draft is open.
    QVERIFY(rig.tab.plusMinus()->plusButton()->isEnabled());
    // Minus on the draft row drops it; minus then follows the row selected after it.
    if (selection == u"draft") {
        QTest::mouseClick(rig.tab.plusMinus()->minusButton(), Qt::LeftButton);
        QVERIFY(!rig.tab.table().isDrafting());
        // Which row is selected after the draft is left open here; minus just has to agree with
        // whether a project is selected.
        QCOMPARE(
            rig.tab.plusMinus()->minusButton()->isEnabled(), rig.tab.table().selectedProject().has_value());
    }
}

void tst_ProjectsTab::deleteAsksFirst()
{
    TabRig rig(fourProjects());
    rig.select(0);
    // Declining must leave both the four projects and the selection as they were.
    answerAlert(1);
    QTest::mouseClick(rig.tab.plusMinus()->minusButton(), Qt::LeftButton);
    QCOMPARE(rig.projects.model->projects().size(), 4);
    QCOMPARE(rig.tab.table().selectedId(), uuid(1));

    QString title;
    answerAlert(0, [&title](QMessageBox &box) { title = box.text(); });
    // Backspace in the table leads to the same question as the minus button.
    QTest::keyClick(rig.tab.table().tableView(), Qt::Key_Backspace);
    QCOMPARE(title, QStringLiteral("Delete \u201CProject 1\u201D?"));
    QVERIFY(!rig.projects.model->project(uuid(1)));
    // Project 2 has moved up into row 0 and takes over the selection.
    QCOMPARE(rig.tab.table().selectedId(), uuid(2));
    rig.projects.endEvent();

    rig.projects.undo().undo();
    QCOMPARE(rig.projects.model->projects().size(), 4);
    // The identifier is read from the first row instead of being assumed to be uuid(1), so the
    // test does not count on undo bringing the old one back.
    const QUuid restored = rig.tab.table().rows().front().id();
    QCOMPARE(rig.projects.model->project(restored)->title, QStringLiteral("Project 1"));
    QCOMPARE(rig.tab.table().selectedId(), restored);
}

// Delete pressed by keys on the only project: the list is empty and Delete
// disabled, and the focus is on Add, not passed along the window.
void tst_ProjectsTab::deletingTheLastProjectByKeysLeavesTheFocusOnAdd()
{
    StatsFile seed;
    // With a single project, the deletion disables the very button that holds the focus.
    seed.projects = { coloredProject(1, 0) };
    TabRig rig(seed);
    // A widget gets the real keyboard focus only in an active window.
    rig.tab.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&rig.tab));
    rig.select(0);
    QAbstractButton *minus = rig.tab.plusMinus()->minusButton();
    minus->setFocus(Qt::TabFocusReason);
    answerAlert(0);
    // Space presses the focused button, so the whole deletion runs without the mouse.
    QTest::keyClick(minus, Qt::Key_Space);
    QVERIFY(rig.projects.model->projects().isEmpty());
    QVERIFY(!minus->isEnabled());
    // Polled, because the focus may settle only after the event loop has run again.
    QTRY_COMPARE(rig.tab.focusWidget(), rig.tab.plusMinus()->plusButton());
}

void tst_ProjectsTab::heightFollowsTheLayout()
{
    TabRig rig(fourProjects());
    QVERIFY(rig.tab.hasHeightForWidth());
    const int height = rig.tab.heightForWidth(470);
    // With the next check this allows tableHeight + 51 up to tableHeight + 199: a range, since
    // text heights vary with the font. The message shows the actual height on failure.
    QVERIFY2(height >= ProjectsTab::tableHeight + 6 + 25 + 20, qPrintable(QString::number(height)));
    QVERIFY(height < ProjectsTab::tableHeight + 200);
    // The fixed height belongs to the widget around the view, not to the view itself.
    QCOMPARE(rig.tab.table().tableView()->parentWidget()->height(), ProjectsTab::tableHeight);
}

// The .moc include below is needed because the Q_OBJECT class is defined in this source file and
// not in a header.
QTEST_MAIN(tst_ProjectsTab)
#include "tst_ProjectsTab.moc"
