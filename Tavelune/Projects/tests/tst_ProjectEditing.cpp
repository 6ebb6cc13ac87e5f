/*
 * Drives the projects model's edits (create, rename, colour, archive, order and free-flow slot)
 * and checks the stored records, the settings callbacks, the undo stack and the database on disk.
 * Undoable edits register their reversing step with the statistics model's undo manager, and edits
 * made in one turn of the main loop share a step until endEvent() closes it. Edits that are
 * refused or change nothing must leave no step behind. The last test reaches the same manager
 * through a window, as the menu commands do.
 */
#include "ProjectsTestModel.h"

#include "Tavelune/Projects/UndoManagerProvider.h"

#include "MoreUI/Localization/Locale.h"

using namespace Tavelune;
using namespace StatsFixtures;

namespace {

// Offers whatever manager it is given, including none, so that the menu commands can be tried
// against both.
class StatsWindow final : public UndoManagerProvider
{
public:
    explicit StatsWindow(UndoManager *manager)
        : m_manager(manager)
    { }
    UndoManager *undoManager() override { return m_manager; }

private:
    // Not owned; it has to outlive the window.
    UndoManager *m_manager;
};

// Active projects 1, 2, 3 with sort orders 0, 1, 2.
StatsFile threeProjects()
{
    StatsFile seed;
    seed.projects
        = { coloredProject(1, 0, "#FFCA80"), coloredProject(2, 1, "#A7FC8F"), coloredProject(3, 2) };
    return seed;
}

} // namespace

class tst_ProjectEditing : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void createProject();
    void renameCleansTitle_data();
    void renameCleansTitle();
    void editStampsMoveForward();
    void setColor();
    void archiveDropsCurrentProject();
    void applyOrder();
    void freeFlowSlot();
    void undoRedoSequence();
    void chipDragIsOneUndoStep();
    void undoOfDeletedProjectIsDropped();
    void menuCommandsActOnTheWindowsManager();
};

void tst_ProjectEditing::initTestCase()
{
    qputenv("TZ", "UTC");
    MoreUI::setForceCurrentLocale(QStringLiteral("en"));
}

void tst_ProjectEditing::createProject()
{
    {
        ProjectsTestModel t;
        const auto made
            = t.model->createProject(QStringLiteral("  First\u200B "), QStringLiteral(" 80bfff"), uuid(1));
        QVERIFY(made);
        QCOMPARE(made->title, "First");
        QCOMPARE(made->colorHex, "#80BFFF");
        // A new project goes in front: with no active project the order is one below zero.
        QCOMPARE(made->sortOrder, -1);
        QCOMPARE(made->createdAt, utc("2024-03-05T10:00:00Z"));
        QCOMPARE(made->updatedAt, made->createdAt);
        QCOMPARE(t.model->projects(), QList<StatsProject> { *made });
        QCOMPARE(t.onDisk().projects, QList<StatsProject> { *made });
        QVERIFY(!t.model->currentProjectId());
        // Creating a project leaves nothing to undo.
        QVERIFY(!t.undo().canUndo());
    }
    {
        StatsFile seed;
        seed.projects
            = { coloredProject(1, 3, "#FFCA80"), coloredProject(2, 5, "#A7FC8F"), coloredProject(3, -9) };
        // Project 3 has the lowest order and the palette's third colour, but is archived. If it
        // counted, the new project would get order -10 and the colour #FF80BF instead of 2 and
        // #80BFFF.
        seed.projects[2].archivedAt = utc("2024-02-01T00:00:00Z");
        ProjectsTestModel t(seed);
        const auto made = t.model->createProject(QStringLiteral("New"), QStringLiteral("#XYZXYZ"), uuid(4));
        QVERIFY(made);
        QCOMPARE(made->sortOrder, 2); // archived projects do not count
        QCOMPARE(made->colorHex, "#80BFFF"); // the least used palette colour
        QCOMPARE(t.projectIds().first(), uuid(4));

        // An id in use refuses the call, and so does a title with nothing left after cleaning;
        // project 1 keeps its title.
        QVERIFY(!t.model->createProject(QStringLiteral("Again"), std::nullopt, uuid(1)));
        QVERIFY(!t.model->createProject(QStringLiteral(" \n\u202E "), std::nullopt, uuid(5)));
        QCOMPARE(t.model->projects().size(), 4);
        QCOMPARE(t.projectIn(uuid(1)).title, "Project 1");
    }
}

void tst_ProjectEditing::renameCleansTitle_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("stored"); // empty: refused
    // The y is character 80, so a cut one place off shows.
    const QString eighty = QString(79, QLatin1Char('x')) + QStringLiteral("y");
    QTest::newRow("surrounding spaces") << "  Deep work \n"
                                        << "Deep work";
    QTest::newRow("only white space") << " \n\t "
                                      << "";
    QTest::newRow("only disallowed characters") << "\u200B\u202E\x07"
                                                << "";
    // The cut leaves 79 letters and a space; trimming comes after it and removes the space.
    // Trimming first would store a title that ends in a blank.
    QTest::newRow("cut at 80 characters, then trimmed")
        << (QString(79, QLatin1Char('x')) + QStringLiteral(" tail")) << QString(79, QLatin1Char('x'));
    QTest::newRow("100 characters") << (eighty + QString(20, QLatin1Char('z'))) << eighty;
    const QString emoji = QStringLiteral("\U0001F600");
    // The emoji takes two UTF-16 units. A limit counted in units would keep 40 of them, not 80.
    QTest::newRow("characters, not code units") << emoji.repeated(81) << emoji.repeated(80);
    QTest::newRow("same title") << "Caf\u00E9"
                                << "";
    // The letter e with a combining accent is canonically equal to the stored title, so it is no
    // change.
    QTest::newRow("same title, decomposed") << "Cafe\u0301"
                                            << "";
}

void tst_ProjectEditing::renameCleansTitle()
{
    QFETCH(QString, title);
    QFETCH(QString, stored);
    StatsFile seed = threeProjects();
    seed.projects[0].title = QStringLiteral("Caf\u00E9");
    ProjectsTestModel t(seed);
    const StatsProject before = t.projectIn(uuid(1));
    t.model->rename(uuid(1), title);
    if (stored.isEmpty()) {
        // The whole record is compared, so a refused title must not even renew updatedAt.
        QCOMPARE(t.projectIn(uuid(1)), before);
        QVERIFY(!t.undo().canUndo());
        return;
    }
    QCOMPARE(t.projectIn(uuid(1)).title, stored);
    QCOMPARE(t.onDisk().projects.first().title, stored);
    QCOMPARE(t.undo().undoActionName(), "Rename Project");
}

void tst_ProjectEditing::editStampsMoveForward()
{
    StatsFile seed = threeProjects();
    seed.projects[1].updatedAt = utc("2024-03-05T12:00:00Z"); // in the future
    ProjectsTestModel t(seed);
    t.model->rename(uuid(1), QStringLiteral("One"));
    t.model->rename(uuid(1), QStringLiteral("Two"));
    // The clock stands at 10:00:00 for both renames. The second would get the same stamp, so it
    // takes the previous one plus a second.
    QCOMPARE(t.projectIn(uuid(1)).updatedAt, utc("2024-03-05T10:00:01Z"));
    t.model->rename(uuid(2), QStringLiteral("Later"));
    // The same rule holds for a stamp ahead of the clock: 12:00:00 becomes 12:00:01 instead of
    // falling back to 10:00:00.
    QCOMPARE(t.projectIn(uuid(2)).updatedAt, utc("2024-03-05T12:00:01Z"));
}

void tst_ProjectEditing::setColor()
{
    StatsFile seed = threeProjects();
    seed.projects[2].archivedAt = utc("2024-02-01T00:00:00Z");
    seed.projects[2].colorHex.reset();
    ProjectsTestModel t(seed);

    t.model->setColor(uuid(1), QStringLiteral("#ffca80")); // the colour it has
    t.model->setColor(uuid(1), QStringLiteral("red"));
    // The present colour in another spelling and an unreadable one are both refused without a new
    // stamp.
    QCOMPARE(t.projectIn(uuid(1)).updatedAt, seed.projects[0].updatedAt);
    QVERIFY(!t.undo().canUndo());

    // A first colour is stored without an undo step.
    t.model->setColor(uuid(3), QStringLiteral("80ffea"));
    QCOMPARE(t.projectIn(uuid(3)).colorHex, "#80FFEA");
    QVERIFY(!t.undo().canUndo());

    t.model->setColor(uuid(1), QStringLiteral("ff80bf"));
    QCOMPARE(t.projectIn(uuid(1)).colorHex, "#FF80BF");
    QCOMPARE(t.undo().undoActionName(), "Change Project Color");
    t.undo().undo();
    QCOMPARE(t.projectIn(uuid(1)).colorHex, "#FFCA80");
}

void tst_ProjectEditing::archiveDropsCurrentProject()
{
    ProjectsTestModel t(threeProjects());
    t.model->setCurrentProject(uuid(2), false);
    t.model->archive(uuid(2));
    QCOMPARE(t.projectIn(uuid(2)).archivedAt, utc("2024-03-05T10:00:00Z"));
    QVERIFY(!t.model->currentProjectId());
    // The cleared choice is also saved, not merely forgotten in memory.
    QCOMPARE(t.savedCurrent.last(), std::nullopt);
    QCOMPARE(t.undo().undoActionName(), QStringLiteral("Archive \u201CProject 2\u201D"));
    QCOMPARE(t.projectIds().last(), uuid(2)); // archived projects go last

    t.undo().undo();
    QVERIFY(!t.projectIn(uuid(2)).archivedAt);
    QCOMPARE(t.projectIn(uuid(2)).sortOrder, 1);
    // Undo brings the project back but does not make it current again.
    QVERIFY(!t.model->currentProjectId());
    t.undo().redo();
    QVERIFY(t.projectIn(uuid(2)).archivedAt);
    t.model->archive(uuid(2)); // archived already
    QVERIFY(t.undo().canUndo());
    t.undo().undo();
    // One undo empties the stack, so the second archive call added no step.
    QVERIFY(!t.undo().canUndo());
}

void tst_ProjectEditing::applyOrder()
{
    StatsFile seed = threeProjects();
    StatsProject archived = coloredProject(4, 7);
    archived.archivedAt = utc("2024-02-01T00:00:00Z");
    seed.projects.push_back(archived);
    ProjectsTestModel t(seed);
    const QDateTime untouched = t.projectIn(uuid(3)).updatedAt;

    // Nothing to change: the present order, only archived or unknown ids.
    t.model->applyOrder({ uuid(1), uuid(2), uuid(3) });
    t.model->applyOrder({ uuid(4), uuid(99) });
    t.model->applyOrder({});
    QVERIFY(!t.undo().canUndo());

    // Unknown and archived ids and the repeated 2 are skipped, leaving 2 and 1 for places 0 and 1.
    // Project 3 is not listed, so it follows them at place 2, where it was already, and keeps its
    // stamp.
    t.model->applyOrder({ uuid(2), uuid(99), uuid(4), uuid(2), uuid(1) });
    QCOMPARE(t.projectIn(uuid(2)).sortOrder, 0);
    QCOMPARE(t.projectIn(uuid(1)).sortOrder, 1);
    QCOMPARE(t.projectIn(uuid(3)).sortOrder, 2);
    QCOMPARE(t.projectIn(uuid(3)).updatedAt, untouched);
    QCOMPARE(t.projectIn(uuid(4)).sortOrder, 7);
    QCOMPARE(t.projectIds(), (QList<QUuid> { uuid(2), uuid(1), uuid(3), uuid(4) }));

    t.undo().undo();
    QCOMPARE(t.projectIds(), (QList<QUuid> { uuid(1), uuid(2), uuid(3), uuid(4) }));
    QCOMPARE(t.projectIn(uuid(1)).sortOrder, 0);
    QCOMPARE(t.projectIn(uuid(2)).sortOrder, 1);

    // Projects without a sort order are numbered too.
    StatsFile unnumbered;
    unnumbered.projects = { coloredProject(1, std::nullopt), coloredProject(2, std::nullopt) };
    ProjectsTestModel u(unnumbered);
    // The same empty list that changed nothing above now writes 0 and 1 in the present order,
    // since these projects had no numbers.
    u.model->applyOrder({});
    QCOMPARE(u.projectIn(uuid(1)).sortOrder, 0);
    QCOMPARE(u.projectIn(uuid(2)).sortOrder, 1);
}

void tst_ProjectEditing::freeFlowSlot()
{
    ProjectsTestModel t(threeProjects());
    t.model->setFreeFlowSlot(FreeFlowSlot::last());
    // Setting the slot it already has neither adds a step nor writes the settings.
    QVERIFY(!t.undo().canUndo());
    QVERIFY(t.savedSlots.isEmpty());

    t.model->setFreeFlowSlot(FreeFlowSlot::after(uuid(2)));
    QCOMPARE(t.model->freeFlowSlot(), FreeFlowSlot::after(uuid(2)));
    QCOMPARE(t.savedSlots, QStringList { "00000000-0000-4000-8000-000000000002" });
    QCOMPARE(t.undo().undoActionName(), "Reorder Projects");
    t.undo().undo();
    QCOMPARE(t.model->freeFlowSlot(), FreeFlowSlot::last());
    // Undo goes through the settings callback too, so the saved text follows the slot.
    QCOMPARE(t.savedSlots.last(), "last");
    t.undo().redo();
    QCOMPARE(t.model->freeFlowSlot(), FreeFlowSlot::after(uuid(2)));
}

void tst_ProjectEditing::undoRedoSequence()
{
    ProjectsTestModel t(threeProjects());
    const QList<StatsProject> original = t.model->projects();

    t.model->rename(uuid(1), QStringLiteral("Renamed"));
    // Closes the step; without these calls the five edits would not be undone one by one.
    t.endEvent();
    t.clock.advance(5000);
    t.model->setColor(uuid(2), QStringLiteral("#DF80FF"));
    t.endEvent();
    t.model->archive(uuid(3));
    t.endEvent();
    t.model->applyOrder({ uuid(2), uuid(1) });
    t.endEvent();
    t.model->setFreeFlowSlot(FreeFlowSlot::first());
    t.endEvent();
    const QList<StatsProject> edited = t.model->projects();
    QCOMPARE(t.projectIn(uuid(1)).title, "Renamed");
    QCOMPARE(t.projectIn(uuid(2)).sortOrder, 0);

    // Newest first. Moving the slot and ordering the projects share a name, which is why it
    // appears twice.
    const QStringList names { "Reorder Projects", "Reorder Projects",
        QStringLiteral("Archive \u201CProject 3\u201D"), "Change Project Color", "Rename Project" };
    for (const QString &name : names) {
        QCOMPARE(t.undo().undoActionName(), name);
        t.undo().undo();
    }
    QVERIFY(!t.undo().canUndo());
    QCOMPARE(t.model->freeFlowSlot(), FreeFlowSlot::last());
    QCOMPARE(t.projectIds(), (QList<QUuid> { uuid(1), uuid(2), uuid(3) }));
    for (qsizetype i = 0; i < original.size(); ++i) {
        const StatsProject now = t.model->projects()[i];
        QCOMPARE(now.title, original[i].title);
        QCOMPARE(now.colorHex, original[i].colorHex);
        QCOMPARE(now.archivedAt, original[i].archivedAt);
        QCOMPARE(now.sortOrder, original[i].sortOrder);
        // Undo restores the values but stamps the record anew instead of restoring the old
        // updatedAt.
        QVERIFY(now.updatedAt > original[i].updatedAt);
    }

    while (t.undo().canRedo())
        t.undo().redo();
    QCOMPARE(t.model->freeFlowSlot(), FreeFlowSlot::first());
    for (qsizetype i = 0; i < edited.size(); ++i) {
        const StatsProject now = t.model->projects()[i];
        QCOMPARE(now.id, edited[i].id);
        QCOMPARE(now.title, edited[i].title);
        QCOMPARE(now.colorHex, edited[i].colorHex);
        // Whether the project is archived must match; the time is left open.
        QCOMPARE(now.archivedAt.has_value(), edited[i].archivedAt.has_value());
        QCOMPARE(now.sortOrder, edited[i].sortOrder);
    }
    QCOMPARE(t.onDisk().projects.size(), 3);

    // Undo two steps, then a new edit: nothing is left to redo.
    t.undo().undo();
    t.undo().undo();
    QVERIFY(t.undo().canRedo());
    t.model->rename(uuid(2), QStringLiteral("Fresh"));
    // A new edit discards the two steps that were waiting to be redone.
    QVERIFY(!t.undo().canRedo());
    t.undo().undo();
    QCOMPARE(t.projectIn(uuid(2)).title, "Project 2");
    // The slot and order steps are gone for good, so the archive is on top.
    QCOMPARE(t.undo().undoActionName(), QStringLiteral("Archive \u201CProject 3\u201D"));
}

void tst_ProjectEditing::chipDragIsOneUndoStep()
{
    ProjectsTestModel t(threeProjects());
    t.model->applyOrder({ uuid(3), uuid(1), uuid(2) });
    // No endEvent() between the two calls: a drag changes order and slot in one turn, and both
    // join one step. The slot sits behind project 3, the entry before the free one.
    t.model->setFreeFlowSlot(FreeFlowSlot::make({ uuid(3), std::nullopt, uuid(1), uuid(2) }));
    t.endEvent();
    QCOMPARE(t.model->freeFlowSlot(), FreeFlowSlot::after(uuid(3)));
    t.undo().undo();
    QVERIFY(!t.undo().canUndo());
    QCOMPARE(t.model->freeFlowSlot(), FreeFlowSlot::last());
    QCOMPARE(t.projectIds(), (QList<QUuid> { uuid(1), uuid(2), uuid(3) }));
    t.undo().redo();
    QCOMPARE(t.model->freeFlowSlot(), FreeFlowSlot::after(uuid(3)));
    QCOMPARE(t.projectIds(), (QList<QUuid> { uuid(3), uuid(1), uuid(2) }));
}

void tst_ProjectEditing::undoOfDeletedProjectIsDropped()
{
    ProjectsTestModel t(threeProjects());
    t.model->rename(uuid(1), QStringLiteral("Renamed"));
    t.endEvent();
    QVERIFY(t.stats->deleteProject(uuid(1))); // not through the undo stack
    t.model->reload();
    t.undo().undo();
    QVERIFY(!t.model->project(uuid(1)));
    // The step had no project to act on, so it changed nothing and left nothing to redo.
    QVERIFY(!t.undo().canRedo());
    QCOMPARE(t.onDisk().projects.size(), 2);
}

void tst_ProjectEditing::menuCommandsActOnTheWindowsManager()
{
    // Declared before the windows, one of which holds a pointer to its undo manager, so it is
    // destroyed after them.
    ProjectsTestModel t(threeProjects());
    StatsWindow settingsWindow(&t.stats->undoManager());
    StatsWindow bare(nullptr);
    // There is a manager but no edit yet.
    QVERIFY(!UndoManagerProvider::performUndo(&settingsWindow));
    t.model->rename(uuid(1), QStringLiteral("Renamed"));
    QVERIFY(!UndoManagerProvider::performUndo(&bare));
    QVERIFY(!UndoManagerProvider::performUndo(nullptr));
    // The refused calls before left the step in place.
    QVERIFY(UndoManagerProvider::performUndo(&settingsWindow));
    QCOMPARE(t.projectIn(uuid(1)).title, "Project 1");
    QVERIFY(UndoManagerProvider::performRedo(&settingsWindow));
    QCOMPARE(t.projectIn(uuid(1)).title, "Renamed");
    QVERIFY(!UndoManagerProvider::performRedo(&settingsWindow));
}

QTEST_GUILESS_MAIN(tst_ProjectEditing)
#include "tst_ProjectEditing.moc"
