/*
 * Tests the projects table below the tab: how changes in the model reach the rows, and how drops,
 * accessible actions and keys reach the model. A new project list is compared with the shown one
 * by identifier and becomes row removals, insertions and refreshes, after which the selection has
 * to be on the right project again. In the other direction a gesture changes the model's order, so
 * many checks compare the shown rows with the model's projects. The usual seed has projects 1 to 3
 * active and project 4 archived; a draft, when there is one, sits in row 0 and pushes the others
 * down by one.
 */
#include "Tavelune/Settings/tests/ProjectsTableRig.h"

#include "Tavelune/Settings/ProjectColorMenu.h"
#include "Tavelune/StatsPanel/tests/ProjectsUiTestKit.h"

#include "TestSupport/AccessibleEvents.h"

#include <QAccessible>
#include <QContextMenuEvent>
#include <QMimeData>
#include <QShortcut>
#include <QSignalSpy>

using namespace Tavelune;
using namespace StatsFixtures;

class tst_ProjectsTable : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void difference_data();
    void difference();
    void refreshKeepsTheSelection();
    void deletingAndUndoingMoveTheSelection();
    void dropsAreRetargeted_data();
    void dropsAreRetargeted();
    void dropsReorderTheModel();
    void onlyOwnRowDragsAreTaken();
    void accessibleRows();
    void altAndUpOrDownMoveTheCurrentProject();
};

void tst_ProjectsTable::initTestCase()
{
    qputenv("TZ", "UTC");
    MoreUI::setForceCurrentLocale(QStringLiteral("en"));
}

void tst_ProjectsTable::difference_data()
{
    // Removed rows are positions in the old list, inserted rows positions in the new one, both
    // ascending. From 1, 2, 3 to 2, 3, 1, project 1 leaves old row 0 and enters new row 2, while 2
    // and 3 stay untouched.
    QTest::addColumn<QList<int>>("from");
    QTest::addColumn<QList<int>>("to");
    QTest::addColumn<QList<int>>("removed");
    QTest::addColumn<QList<int>>("inserted");
    QTest::newRow("same") << QList { 1, 2, 3 } << QList { 1, 2, 3 } << QList<int> {} << QList<int> {};
    QTest::newRow("insert first") << QList { 1, 2 } << QList { 9, 1, 2 } << QList<int> {} << QList { 0 };
    QTest::newRow("remove middle") << QList { 1, 2, 3 } << QList { 1, 3 } << QList { 1 } << QList<int> {};
    QTest::newRow("move is out and in")
        << QList { 1, 2, 3 } << QList { 2, 3, 1 } << QList { 0 } << QList { 2 };
    QTest::newRow("from nothing") << QList<int> {} << QList { 1, 2 } << QList<int> {} << QList { 0, 1 };
    QTest::newRow("to nothing") << QList { 1, 2 } << QList<int> {} << QList { 0, 1 } << QList<int> {};
}

void tst_ProjectsTable::difference()
{
    QFETCH(QList<int>, from);
    QFETCH(QList<int>, to);
    // The same number gives the same identifier in both lists, which is what lets entries be
    // matched.
    const auto ids = [](const QList<int> &ns) {
        QList<QUuid> out;
        for (int n : ns)
            out.push_back(uuid(n));
        return out;
    };
    const ProjectsTableModel::Change change = identifierDifference(ids(from), ids(to));
    // QTEST compares with the data column of the given name.
    QTEST(change.removed, "removed");
    QTEST(change.inserted, "inserted");
}

void tst_ProjectsTable::refreshKeepsTheSelection()
{
    ProjectsTableRig rig(fourProjects());
    QCOMPARE(rig.rowIds(), (QList { uuid(1), uuid(2), uuid(3), uuid(4) }));
    rig.select(1);
    QCOMPARE(rig.table.selectedId(), uuid(2));
    // The spies are made after the selection and are not cleared later, so the counts below add up
    // over the whole test.
    QSignalSpy inserted(&rig.table.tableModel(), &QAbstractItemModel::rowsInserted);
    QSignalSpy removed(&rig.table.tableModel(), &QAbstractItemModel::rowsRemoved);
    QSignalSpy changed(&rig.table.tableModel(), &QAbstractItemModel::dataChanged);
    QSignalSpy reset(&rig.table.tableModel(), &QAbstractItemModel::modelReset);

    // A rename elsewhere only refreshes that row.
    rig.projects.model->rename(uuid(3), QStringLiteral("Elsewhere"));
    // A row that never leaves the table cannot lose its selection; that is why a rename must not
    // be shown as a removal and an insertion.
    QCOMPARE(inserted.count() + removed.count() + reset.count(), 0);
    QCOMPARE(changed.count(), 1);
    // The first argument of the first signal is the top left index; project 3 is in row 2.
    QCOMPARE(changed.front().front().toModelIndex().row(), 2);
    QCOMPARE(rig.table.rows()[2].projectValue()->title, QStringLiteral("Elsewhere"));
    QCOMPARE(rig.table.selectedId(), uuid(2));

    // The selected project moves to the top: out and in again, still selected.
    rig.projects.model->applyOrder({ uuid(2), uuid(1), uuid(3) });
    QCOMPARE(rig.rowIds(), (QList { uuid(2), uuid(1), uuid(3), uuid(4) }));
    // Swapping two neighbours takes one row out and in, not both. The rename before added nothing
    // to these counts.
    QCOMPARE(inserted.count(), 1);
    QCOMPARE(removed.count(), 1);
    QCOMPARE(rig.table.selectedId(), uuid(2));
    // Checks the view's own selection as well: Qt drops removed rows from it, so it has to be set
    // again after the move.
    QCOMPARE(rig.view().selectionModel()->selectedIndexes().front().row(), 0);

    // Archiving keeps the project selected in the archived section.
    rig.projects.model->archive(uuid(2));
    QCOMPARE(rig.table.selectedId(), uuid(2));
    QCOMPARE(rig.table.selectedProject()->archivedAt.has_value(), true);
    // The end of the range is exclusive: projects 1 and 3 are in rows 0 and 1, giving 0 and 2.
    QCOMPARE(rig.table.activeRowRange(), (std::pair { 0, 2 }));
    // None of the three changes may reset the table, as a reset makes the view forget its
    // selection.
    QCOMPARE(reset.count(), 0);
}

void tst_ProjectsTable::deletingAndUndoingMoveTheSelection()
{
    ProjectsTableRig rig(fourProjects());
    rig.select(1);
    rig.projects.endEvent();
    rig.projects.model->deleteProject(uuid(2));
    // The row that took its place is selected.
    QCOMPARE(rig.table.selectedId(), uuid(3));
    rig.projects.endEvent();

    rig.select(2); // the last row, archived project 4
    rig.projects.model->deleteProject(uuid(4));
    // No row follows the deleted one, so the selection goes to the row above.
    QCOMPARE(rig.table.selectedId(), uuid(3));
    rig.projects.endEvent();

    // Undo re-creates project 4 under a new identifier and selects it.
    rig.select(0);
    // Row 0 was selected just before, so the selection of the restored project below is a real
    // change and not a leftover.
    rig.projects.undo().undo();
    QCOMPARE(rig.table.rows().size(), 3);
    // The restored project is archived again and therefore in the last row.
    const QUuid restored = rig.table.rows().back().id();
    QVERIFY(!QList({ uuid(1), uuid(3) }).contains(restored));
    QCOMPARE(rig.table.selectedId(), restored);

    // Deleting everything leaves no selection and no rows.
    rig.projects.model->deleteProject(uuid(1));
    rig.projects.model->deleteProject(uuid(3));
    rig.projects.model->deleteProject(restored);
    QVERIFY(rig.table.rows().isEmpty());
    QCOMPARE(rig.table.selectedId(), std::nullopt);
}

void tst_ProjectsTable::dropsAreRetargeted_data()
{
    // A drop is a row and whether it is on that row or in the gap above it; the target is a gap.
    // Valid targets are the gaps around the active rows: 0 to 3 without a draft, 1 to 4 with one.
    // Other positions are pulled to the nearest end, so 4 becomes 3 without a draft, and with one
    // 0 becomes 1 and 5 becomes 4.
    QTest::addColumn<bool>("drafting");
    QTest::addColumn<int>("row");
    QTest::addColumn<bool>("onRow");
    QTest::addColumn<int>("target");
    // Rows: 1, 2, 3 active, 4 archived; with a draft everything is one lower.
    QTest::newRow("between active rows") << false << 1 << false << 1;
    QTest::newRow("on a row is above it") << false << 2 << true << 2;
    QTest::newRow("below the last active row") << false << 3 << false << 3;
    QTest::newRow("on an archived row") << false << 3 << true << 3;
    QTest::newRow("below the archived rows") << false << 4 << false << 3;
    QTest::newRow("above the draft") << true << 0 << false << 1;
    QTest::newRow("on the draft") << true << 0 << true << 1;
    QTest::newRow("into the archive with a draft") << true << 5 << false << 4;
}

void tst_ProjectsTable::dropsAreRetargeted()
{
    QFETCH(bool, drafting);
    QFETCH(int, row);
    QFETCH(bool, onRow);
    ProjectsTableRig rig(fourProjects());
    if (drafting)
        rig.table.startDraft();
    // Makes sure that the draft row is there before its effect on the target is measured.
    QCOMPARE(rig.table.rows().size(), drafting ? 5 : 4);
    QTEST(rig.table.retargetDrop({ row, onRow }), "target");
}

void tst_ProjectsTable::dropsReorderTheModel()
{
    ProjectsTableRig rig(fourProjects());
    rig.select(0);
    QSignalSpy moved(&rig.table.tableModel(), &QAbstractItemModel::rowsMoved);
    QSignalSpy inserted(&rig.table.tableModel(), &QAbstractItemModel::rowsInserted);

    // Project 1 dropped below the last active row ends last among the active ones.
    QVERIFY(rig.table.acceptDrop(uuid(1), rig.table.retargetDrop({ 4, false })));
    QCOMPARE(rig.rowIds(), (QList { uuid(2), uuid(3), uuid(1), uuid(4) }));
    QCOMPARE(rig.projects.projectIds(), rig.rowIds());
    // The drop is shown as a single row move. When the model then reports its new order, the rows
    // already match it and there is nothing to insert.
    QCOMPARE(moved.count(), 1);
    QCOMPARE(inserted.count(), 0); // the model's new list was already shown
    QCOMPARE(rig.table.selectedId(), uuid(1));
    QCOMPARE(
        rig.projects.undo().undoActionName(), MoreUI::localized(QStringLiteral("undo_projects_reorder")));

    // A drop onto its own place changes nothing; an archived row is refused.
    rig.projects.endEvent();
    // Project 3 is now in row 1, so gaps 1 and 2 are the ones right above and below it. Both drops
    // are accepted, yet no row moves.
    QVERIFY(rig.table.acceptDrop(uuid(3), 1));
    QVERIFY(rig.table.acceptDrop(uuid(3), 2));
    QCOMPARE(moved.count(), 1);
    // Project 4 is archived and uuid(9) belongs to no project; both are refused with false, and
    // the order stays.
    QVERIFY(!rig.table.acceptDrop(uuid(4), 0));
    QVERIFY(!rig.table.acceptDrop(uuid(9), 0));
    QCOMPARE(rig.projects.projectIds(), rig.rowIds());
}

void tst_ProjectsTable::onlyOwnRowDragsAreTaken()
{
    ProjectsTableRig rig(fourProjects());
    const QModelIndex first = rig.table.tableModel().index(0);
    // The caller owns the data that mimeData returns.
    std::unique_ptr<QMimeData> mime(rig.table.tableModel().mimeData({ first }));
    QVERIFY(mime);
    QCOMPARE(rig.table.draggedProjectId(mime.get(), rig.table.tableView()), uuid(1));
    // A matching format is not enough: the drag must also come from this very view. Qt reports a
    // null source for drags from other applications.
    QWidget other;
    QCOMPARE(rig.table.draggedProjectId(mime.get(), &other), std::nullopt);
    QCOMPARE(rig.table.draggedProjectId(mime.get(), nullptr), std::nullopt);
    // Here the source is right but the identifier is plain text; below, the format is right but
    // its content is no identifier.
    QMimeData text;
    text.setText(uuid(1).toString());
    QCOMPARE(rig.table.draggedProjectId(&text, rig.table.tableView()), std::nullopt);
    QMimeData garbage;
    garbage.setData(QString::fromLatin1(ProjectsTableModel::rowMimeType), "not an id");
    QCOMPARE(rig.table.draggedProjectId(&garbage, rig.table.tableView()), std::nullopt);

    // The archived row and the draft row cannot be dragged.
    QVERIFY(!rig.table.tableModel().mimeData({ rig.table.tableModel().index(3) }));
    QVERIFY(!(rig.table.tableModel().flags(rig.table.tableModel().index(3)) & Qt::ItemIsDragEnabled));
    rig.table.startDraft();
    // The draft is now in row 0, where the draggable project 1 was before.
    QVERIFY(!rig.table.tableModel().mimeData({ rig.table.tableModel().index(0) }));
}

void tst_ProjectsTable::accessibleRows()
{
    ProjectsTableRig rig(fourProjects());
    QAccessibleInterface *table = QAccessible::queryAccessibleInterface(rig.table.tableView());
    QVERIFY(table);
    QCOMPARE(table->childCount(), 4);
    QAccessibleInterface *first = table->child(0);
    QCOMPARE(first->text(QAccessible::Name), QStringLiteral("Project 1"));
    // Child and index lookups must be each other's inverse.
    QCOMPARE(table->indexOfChild(first), 0);
    const QString rename = MoreUI::localized(QStringLiteral("project_rename"));
    const QString up = MoreUI::localized(QStringLiteral("a11y_move_up"));
    const QString down = MoreUI::localized(QStringLiteral("a11y_move_down"));
    const QString colour = MoreUI::localized(QStringLiteral("prefs_projects_color"));
    // Actions are found by their localized names, so these strings serve as keys in the calls
    // below. An archived row offers no moves, as it has no place among the active ones.
    QCOMPARE(first->actionInterface()->actionNames(), (QStringList { rename, colour, up, down }));
    QCOMPARE(table->child(3)->actionInterface()->actionNames(), (QStringList { rename, colour })); // archived

    // Moves follow the row, which keeps its accessible object.
    first->actionInterface()->doAction(down);
    QCOMPARE(rig.projects.projectIds(), (QList { uuid(2), uuid(1), uuid(3), uuid(4) }));
    // The object taken at row 0 is now the child at row 1, so a screen reader keeps hold of the
    // same project while it moves.
    QCOMPARE(table->child(1), first);
    rig.projects.endEvent();
    first->actionInterface()->doAction(up);
    // Project 1 is back in row 0 after the first call, so the second changes nothing.
    first->actionInterface()->doAction(up); // at the top already
    QCOMPARE(rig.projects.projectIds(), (QList { uuid(1), uuid(2), uuid(3), uuid(4) }));
    // Moving project 3 further down would take it among the archived rows.
    table->child(2)->actionInterface()->doAction(down); // the last active project stays
    QCOMPARE(rig.projects.projectIds(), (QList { uuid(1), uuid(2), uuid(3), uuid(4) }));

    table->child(2)->actionInterface()->doAction(rename);
    // The action opens the name editor and also selects the row it was called on.
    QCOMPARE(rig.table.delegate().editingId(), uuid(3));
    QVERIFY(table->child(2)->state().selected);

    // The colour dot's menu opens from the row's action and from the menu key.
    table->child(1)->actionInterface()->doAction(colour);
    auto *menu = qobject_cast<ProjectColorMenu *>(QApplication::activePopupWidget());
    QVERIFY(menu);
    QVERIFY(table->child(1)->state().selected);
    // Triggers the third entry directly. The menu is then closed, so the popup found after the
    // menu key must be a new one.
    menu->actions()[2]->trigger();
    menu->close();
    QCOMPARE(rig.projects.projectIn(uuid(2)).colorHex, QStringLiteral("#80BFFF"));
    // The event carries no useful position, as it comes from the keyboard; the menu has to open
    // without one.
    QContextMenuEvent menuKey(QContextMenuEvent::Keyboard, {}, {});
    QApplication::sendEvent(rig.table.tableView(), &menuKey);
    menu = qobject_cast<ProjectColorMenu *>(QApplication::activePopupWidget());
    QVERIFY(menu);
    menu->close();

    rig.table.startDraft();
    // A draft is not yet a project: it can be given a colour, but has no rename or move action.
    QCOMPARE(table->child(0)->actionInterface()->actionNames(), QStringList { colour });
}

// Alt and Up or Down move the current row's active project, as its Move
// actions do; the focus goes with it and is told again, and the window's
// shortcuts on those keys wait. The actions name the keys.
void tst_ProjectsTable::altAndUpOrDownMoveTheCurrentProject()
{
    ProjectsTableRig rig(fourProjects());
    int windowKeys = 0;
    // A rival for the same keys. In Qt a window's shortcut wins over the focused widget unless the
    // widget claims the key first; without that claim the counter would rise and the row would
    // stay.
    new QShortcut(QKeySequence(Qt::ALT | Qt::Key_Down), &rig.window, [&windowKeys] { ++windowKeys; });
    rig.window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&rig.window));
    rig.select(0);
    rig.view().setFocus(Qt::TabFocusReason);
    // Made after the focus was set, so it records what the key press causes and not the first
    // focus.
    TestSupport::AccessibleEvents told;
    QTest::keyClick(&rig.view(), Qt::Key_Down, Qt::AltModifier);
    QCOMPARE(rig.projects.projectIds(), (QList { uuid(2), uuid(1), uuid(3), uuid(4) }));
    QCOMPARE(rig.table.selectedId(), uuid(1));
    QCOMPARE(rig.view().currentIndex().row(), 1);
    // An empty list gives an empty string here, so a missing announcement fails the comparison
    // instead of reading out of range.
    QCOMPARE(told.names(QAccessible::Focus).value(0), QStringLiteral("Project 1"));
    QCOMPARE(windowKeys, 0);
    rig.projects.endEvent();
    QTest::keyClick(&rig.view(), Qt::Key_Up, Qt::AltModifier);
    QCOMPARE(rig.projects.projectIds(), (QList { uuid(1), uuid(2), uuid(3), uuid(4) }));
    // The archived project keeps its place.
    rig.select(3);
    QTest::keyClick(&rig.view(), Qt::Key_Up, Qt::AltModifier);
    QCOMPARE(rig.projects.projectIds(), (QList { uuid(1), uuid(2), uuid(3), uuid(4) }));

    QAccessibleActionInterface *row
        = QAccessible::queryAccessibleInterface(rig.table.tableView())->child(0)->actionInterface();
    // The key is given in its native text form, as a user would see it. Rename has no key of its
    // own and gives an empty list.
    QCOMPARE(row->keyBindingsForAction(MoreUI::localized(QStringLiteral("a11y_move_down"))),
        QStringList { QKeySequence(Qt::ALT | Qt::Key_Down).toString(QKeySequence::NativeText) });
    QCOMPARE(row->keyBindingsForAction(MoreUI::localized(QStringLiteral("project_rename"))), QStringList());
}

QTEST_MAIN(tst_ProjectsTable)
#include "tst_ProjectsTable.moc"
