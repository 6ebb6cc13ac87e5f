/*
 * Drives title editing in the projects table through keys, clicks and controller calls, then
 * compares the open editor, the table rows and the projects model. Two paths are covered: renaming
 * an existing project, and a draft row that becomes a project once its title is accepted and
 * disappears otherwise. The tests that use a table build their own rig, so only the time zone and
 * locale, set once before them, are shared.
 */
#include "Tavelune/Settings/tests/ProjectsTableRig.h"

#include "Tavelune/Settings/ProjectColorMenu.h"
#include "Tavelune/StatsPanel/ProjectColorName.h"

#include "MoreUI/Localization/Localized.h"

#include "TestSupport/AccessibleEvents.h"

#include <QAccessible>
#include <QApplication>
#include <QMenu>

using namespace Tavelune;
using namespace StatsFixtures;

class tst_ProjectTitleEditing : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void typedTextSurvivesARefresh();
    void returnRenames_data();
    void returnRenames();
    void escapeRestoresTheTitle();
    void draftIsCreatedWithoutUndoStep();
    void draftIsDropped_data();
    void draftIsDropped();
    void draftColourChangeKeepsTheText();
    void enteredDraftHasTheFocus();
    void colourMenu();
    void clicksWhileEditing();
    void returnAndDeleteKeysWithoutSelection();
};

void tst_ProjectTitleEditing::initTestCase()
{
    // Fixed here so that dates and expected texts, such as the colour name "Orange", do not depend
    // on the machine.
    qputenv("TZ", "UTC");
    MoreUI::setForceCurrentLocale(QStringLiteral("en"));
}

void tst_ProjectTitleEditing::typedTextSurvivesARefresh()
{
    ProjectsTableRig rig(fourProjects());
    // Rows count from 0 and the seed's projects from 1, so row 1 is project 2.
    rig.table.beginEditing(1);
    QLineEdit *editor = rig.editor();
    QVERIFY(editor);
    QCOMPARE(editor->text(), QStringLiteral("Project 2"));
    // The whole title starts out selected, so the first key typed replaces it.
    QCOMPARE(editor->selectedText(), QStringLiteral("Project 2"));
    QCOMPARE(QAccessible::queryAccessibleInterface(editor)->text(QAccessible::Name),
        MoreUI::localized(QStringLiteral("project_new_placeholder")));
    editor->setText(QStringLiteral("Typed"));

    // The same project changes elsewhere, and a row above it goes away.
    rig.projects.model->setColor(uuid(2), QStringLiteral("#FF8080"));
    rig.projects.model->rename(uuid(2), QStringLiteral("Renamed elsewhere"));
    rig.projects.model->deleteProject(uuid(1));
    // Deleting project 1 moved project 2 from row 1 to row 0. The same editor must still be open
    // and tied to the project's id, not to its old row, with the typed text untouched.
    QCOMPARE(rig.editor(), editor);
    QCOMPARE(editor->text(), QStringLiteral("Typed"));
    QCOMPARE(rig.table.delegate().editingId(), uuid(2));

    QTest::keyClick(editor, Qt::Key_Return);
    // The typed title wins over the rename made elsewhere during the edit.
    QCOMPARE(rig.projects.projectIn(uuid(2)).title, QStringLiteral("Typed"));
    QVERIFY(!rig.table.delegate().editingId());
}

// Each row gives the text typed over "Project 2", the title stored after Return, and whether that
// left an undo step. A title that ends up the same must leave none.
void tst_ProjectTitleEditing::returnRenames_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<bool>("undoable");
    QTest::newRow("new title, trimmed") << QStringLiteral("  Writing  ") << QStringLiteral("Writing") << true;
    QTest::newRow("blank keeps the title") << QStringLiteral("   ") << QStringLiteral("Project 2") << false;
    QTest::newRow("unchanged") << QStringLiteral("Project 2") << QStringLiteral("Project 2") << false;
    // 100 characters are cut to the first 80; the title still changes, so the step can be undone.
    QTest::newRow("too long is cut") << QString(100, u'x') << QString(80, u'x') << true;
}

void tst_ProjectTitleEditing::returnRenames()
{
    QFETCH(QString, typed);
    QFETCH(QString, stored);
    ProjectsTableRig rig(fourProjects());
    QApplication::setActiveWindow(&rig.window);
    rig.select(1);
    rig.view().setFocus();
    // This Return goes to the table and opens the editor of the selected row; the one sent to the
    // editor further down ends the edit.
    QTest::keyClick(&rig.view(), Qt::Key_Return);
    QLineEdit *editor = rig.editor();
    QVERIFY(editor);
    editor->setText(typed);
    QTest::keyClick(editor, Qt::Key_Return);
    QCOMPARE(rig.projects.projectIn(uuid(2)).title, stored);
    QCOMPARE(rig.table.rows()[1].projectValue()->title, stored);
    // QTEST compares with the "undoable" column directly, which is why that column is not fetched
    // above.
    QTEST(rig.projects.undo().canUndo(), "undoable");
    // The table has the keyboard again: the arrows move its selection.
    QTRY_VERIFY(rig.view().hasFocus());
    QTest::keyClick(&rig.view(), Qt::Key_Down);
    // Row 1 was selected, so one step down lands on project 3. This fails if the keyboard stays
    // with the closed editor.
    QCOMPARE(rig.table.selectedId(), uuid(3));
}

void tst_ProjectTitleEditing::escapeRestoresTheTitle()
{
    ProjectsTableRig rig(fourProjects());
    rig.table.beginEditing(uuid(3));
    rig.editor()->setText(QStringLiteral("Not kept"));
    QTest::keyClick(rig.editor(), Qt::Key_Escape);
    QVERIFY(!rig.table.delegate().editingId());
    QCOMPARE(rig.projects.projectIn(uuid(3)).title, QStringLiteral("Project 3"));
    QVERIFY(!rig.projects.undo().canUndo());
}

void tst_ProjectTitleEditing::draftIsCreatedWithoutUndoStep()
{
    ProjectsTableRig rig; // no projects
    rig.table.startDraft();
    QVERIFY(rig.table.isDrafting());
    QCOMPARE(rig.table.rows().size(), 1);
    QCOMPARE(rig.table.draft()->colorHex, QStringLiteral("#FFCA80")); // the first palette colour
    QVERIFY(rig.editor());
    QCOMPARE(rig.editor()->placeholderText(), MoreUI::localized(QStringLiteral("project_new_placeholder")));
    QCOMPARE(QAccessible::queryAccessibleInterface(rig.editor())->text(QAccessible::Name),
        MoreUI::localized(QStringLiteral("prefs_projects_add")));
    // Kept now because the draft is gone once accepted; the new project must carry the same id.
    const QUuid id = rig.table.draft()->id;

    // Plus again goes back to the same draft.
    rig.table.startDraft();
    QCOMPARE(rig.table.rows().size(), 1);

    rig.editor()->setText(QStringLiteral(" New one "));
    // Tab accepts the draft just as Return does, and the spaces around the title are trimmed.
    QTest::keyClick(rig.editor(), Qt::Key_Tab);
    QVERIFY(!rig.table.isDrafting());
    QCOMPARE(rig.rowIds(), QList { id });
    QCOMPARE(rig.projects.projectIn(id).title, QStringLiteral("New one"));
    QCOMPARE(rig.projects.projectIn(id).colorHex, QStringLiteral("#FFCA80"));
    QCOMPARE(rig.table.selectedId(), id);
    QVERIFY(!rig.projects.undo().canUndo());

    // The next draft takes the least used colour.
    rig.table.startDraft();
    // The one project present uses #FFCA80, so that colour now counts one use and the next draft
    // gets another.
    QCOMPARE(rig.table.draft()->colorHex, QStringLiteral("#A7FC8F"));
}

void tst_ProjectTitleEditing::draftIsDropped_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("escape") << QStringLiteral("escape");
    QTest::newRow("blank return") << QStringLiteral("blank");
    QTest::newRow("minus while typing") << QStringLiteral("minus");
    QTest::newRow("refused title") << QStringLiteral("refused");
}

void tst_ProjectTitleEditing::draftIsDropped()
{
    QFETCH(QString, how);
    ProjectsTableRig rig(fourProjects());
    // Row 2 is project 3. The draft takes the selection over, and dropping it must give the
    // selection back to this project.
    rig.select(2);
    rig.table.startDraft();
    QCOMPARE(rig.table.selectedId(), rig.table.draft()->id);
    // A title that would be accepted, so the escape and minus cases show that the draft is dropped
    // in spite of its text.
    rig.editor()->setText(QStringLiteral("Half typed"));
    if (how == QLatin1String("escape")) {
        QTest::keyClick(rig.editor(), Qt::Key_Escape);
    } else if (how == QLatin1String("blank")) {
        rig.editor()->setText(QStringLiteral("  "));
        QTest::keyClick(rig.editor(), Qt::Key_Return);
    } else if (how == QLatin1String("minus")) {
        // The draft is the selected row, so this drops it and must leave the four stored projects
        // alone.
        rig.table.deleteSelected();
    } else {
        // Invisible format characters only: the model cleans them away and refuses.
        rig.editor()->setText(QStringLiteral("\u200B\u200E"));
        QTest::keyClick(rig.editor(), Qt::Key_Return);
    }
    QVERIFY(!rig.table.isDrafting());
    QCOMPARE(rig.rowIds(), (QList { uuid(1), uuid(2), uuid(3), uuid(4) }));
    QCOMPARE(rig.table.selectedId(), uuid(3));
    QCOMPARE(rig.projects.model->projects().size(), 4);
}

// A screen reader ends on the project just entered, in the named list.
void tst_ProjectTitleEditing::enteredDraftHasTheFocus()
{
    ProjectsTableRig rig(fourProjects());
    QVERIFY(QTest::qWaitForWindowActive(&rig.window));
    rig.view().setFocus();
    rig.table.startDraft();
    QTest::keyClicks(rig.editor(), QStringLiteral("Fresh"));
    // Created after the typing and just before Return, so that events from opening the editor and
    // from typing stay out of the record.
    TestSupport::AccessibleEvents told;
    QTest::keyClick(rig.editor(), Qt::Key_Return);
    QTRY_VERIFY(rig.view().hasFocus());
    // The names are joined, so an extra focus event on the way, on another row for example, would
    // make the comparison fail.
    QTRY_COMPARE(told.names(QAccessible::Focus).join("|"), QStringLiteral("Fresh"));
    QCOMPARE(told.events().back().role, QAccessible::ListItem);
    QAccessibleInterface *list = QAccessible::queryAccessibleInterface(&rig.view());
    QCOMPARE(list->text(QAccessible::Name), MoreUI::localized(QStringLiteral("prefs_projects_box_title")));
    QAccessibleInterface *row = list->child(rig.view().currentIndex().row());
    QCOMPARE(row->text(QAccessible::Name), QStringLiteral("Fresh"));
    QVERIFY(row->state().focused);
    QVERIFY(row->state().selected);
}

void tst_ProjectTitleEditing::draftColourChangeKeepsTheText()
{
    ProjectsTableRig rig(fourProjects());
    rig.table.startDraft();
    rig.editor()->setText(QStringLiteral("Blue one"));
    // The draft has no stored project yet, so the colour goes to the draft by its id. The row is
    // updated while its editor is open, and the text must survive that.
    rig.table.changeColor(rig.table.draft()->id, QStringLiteral("#80BFFF"));
    QCOMPARE(rig.editor()->text(), QStringLiteral("Blue one"));
    const QUuid id = rig.table.draft()->id;
    QTest::keyClick(rig.editor(), Qt::Key_Return);
    QCOMPARE(rig.projects.projectIn(id).colorHex, QStringLiteral("#80BFFF"));
}

void tst_ProjectTitleEditing::colourMenu()
{
    StatsFile seed = fourProjects();
    seed.projects[1].colorHex = QStringLiteral("#123456"); // outside the palette
    ProjectsTableRig rig(seed);

    ProjectColorMenu *menu = rig.table.openColorMenu(1, rig.view().mapToGlobal(QPoint(10, 40)));
    QVERIFY(menu);
    QList<QAction *> items = menu->actions();
    // Twelve palette colours plus one item for the project's own colour make 13, which puts the
    // extra item last, at index 12.
    QCOMPARE(items.size(), 13);
    QCOMPARE(items[0]->text(), projectColorName(QStringLiteral("#FFCA80")));
    QCOMPARE(items[0]->text(), QStringLiteral("Orange"));
    QVERIFY(!items[0]->icon().isNull());
    QCOMPARE(items[12], menu->foreignColorItem());
    QVERIFY(items[12]->isChecked());
    QCOMPARE(items[12]->text(), QStringLiteral("#123456"));
    // The extra item does nothing.
    items[12]->trigger();
    QCOMPARE(rig.projects.projectIn(uuid(2)).colorHex, QStringLiteral("#123456"));
    items[7]->trigger();
    QCOMPARE(rig.projects.projectIn(uuid(2)).colorHex, QStringLiteral("#FF8080"));
    menu->close();

    menu = rig.table.openColorMenu(1, rig.view().mapToGlobal(QPoint(10, 40)));
    // The project now has the palette colour at index 7, so the extra item is gone and that entry
    // carries the check.
    QCOMPARE(menu->actions().size(), 12);
    QVERIFY(!menu->foreignColorItem());
    QVERIFY(menu->actions()[7]->isChecked());
    menu->close();

    // An archived project without a colour names that too.
    StatsFile plain;
    plain.projects = { project(5) };
    plain.projects[0].archivedAt = utc("2024-02-01T00:00:00Z");
    ProjectsTableRig bare(plain);
    menu = bare.table.openColorMenu(0, bare.view().mapToGlobal(QPoint(10, 10)));
    QCOMPARE(
        menu->foreignColorItem()->text(), MoreUI::localized(QStringLiteral("prefs_projects_color_none")));
    menu->close();
    // The table has a single row, 0, so asking for row 1 gives no menu.
    QVERIFY(!bare.table.openColorMenu(1, {}));
}

void tst_ProjectTitleEditing::clicksWhileEditing()
{
    ProjectsTableRig rig(fourProjects());
    QApplication::setActiveWindow(&rig.window);
    QWidget *viewport = rig.view().viewport();
    // Worked out at each call, since rows move when a draft is added.
    const auto rowRect = [&rig](int row) { return rig.view().visualRect(rig.table.tableModel().index(row)); };

    // The double click below is sent to the native window, so that must be on screen first. The
    // view sits at the window's origin, which lets a row's rectangle serve as a window position.
    QVERIFY(QTest::qWaitForWindowExposed(&rig.window));

    // A double click on a title starts editing it.
    QTest::mouseDClick(rig.window.windowHandle(), Qt::LeftButton, {}, rowRect(0).center());
    QCOMPARE(rig.table.delegate().editingId(), rig.table.rows()[0].id());
    QTest::keyClick(rig.editor(), Qt::Key_Escape);

    // The draft's colour dot: the menu opens and the naming goes on.
    rig.table.startDraft();
    QLineEdit *editor = rig.editor();
    // The focus may arrive late, and keys typed before it would not test the field as a user meets
    // it.
    QTRY_VERIFY(editor->hasFocus());
    QTest::keyClicks(editor, QStringLiteral("Blue"));
    QTest::mouseClick(
        viewport, Qt::LeftButton, {}, ProjectTableCellDelegate::colorButtonRect(rowRect(0)).center());
    // The menu is found as the active popup, because the click gives no pointer to it. The draft
    // is in row 0, whose colour button was clicked.
    auto *menu = qobject_cast<ProjectColorMenu *>(QApplication::activePopupWidget());
    QVERIFY(menu);
    QVERIFY(rig.table.isDrafting());
    QCOMPARE(rig.editor(), editor);
    menu->actions()[2]->trigger();
    menu->close();
    QCOMPARE(editor->text(), QStringLiteral("Blue"));
    QCOMPARE(rig.table.draft()->colorHex, QStringLiteral("#80BFFF"));
    QTRY_VERIFY(editor->hasFocus());
    // The arrows stay in the field.
    QTest::keyClick(editor, Qt::Key_Up);
    // Had the list taken the Up key, the current row could have changed and ended the edit.
    QCOMPARE(rig.editor(), editor);
    const QUuid created = rig.table.draft()->id;
    QTest::keyClick(editor, Qt::Key_Return);
    QCOMPARE(rig.projects.projectIn(created).title, QStringLiteral("Blue"));
    QCOMPARE(rig.projects.projectIn(created).colorHex, QStringLiteral("#80BFFF"));

    // A click on another row's title ends the edit with what was typed, and
    // selects that row without editing it.
    rig.table.beginEditing(uuid(2));
    editor = rig.editor();
    QTRY_VERIFY(editor->hasFocus());
    editor->setText(QStringLiteral("Clicked away"));
    QTest::mouseClick(viewport, Qt::LeftButton, {}, rowRect(3).center());
    // The project just created stays in row 0 and pushes the seed's projects down by one, so the
    // click on row 3 hits project 3, not project 4.
    QCOMPARE(rig.projects.projectIn(uuid(2)).title, QStringLiteral("Clicked away"));
    QCOMPARE(rig.table.selectedId(), uuid(3));
    QVERIFY(!rig.table.delegate().editingId());
}

void tst_ProjectTitleEditing::returnAndDeleteKeysWithoutSelection()
{
    // Nothing is selected, so Return must open no editor and Delete must neither ask for
    // confirmation nor remove a project.
    ProjectsTableRig rig(fourProjects());
    QTest::keyClick(&rig.view(), Qt::Key_Return);
    QTest::keyClick(&rig.view(), Qt::Key_Delete);
    QVERIFY(!rig.editor());
    QVERIFY(!QApplication::activeModalWidget());
    QCOMPARE(rig.projects.model->projects().size(), 4);
    // Type select finds a title.
    rig.projects.model->rename(uuid(3), QStringLiteral("Zebra"));
    rig.view().setFocus();
    QTest::keyClicks(&rig.view(), QStringLiteral("ze"));
    // "ze" matches "Zebra" whatever the case of the letters, and project 3 is in row 2.
    QCOMPARE(rig.view().currentIndex().row(), 2);
}

QTEST_MAIN(tst_ProjectTitleEditing)
#include "tst_ProjectTitleEditing.moc"
