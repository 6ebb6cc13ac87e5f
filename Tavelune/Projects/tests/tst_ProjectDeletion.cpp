/*
 * Deletes, moves and restores projects and sessions through the projects model, and checks what
 * undo and redo leave in memory, in the settings callbacks and on disk. A deleted id is retired by
 * a tombstone, so undo re-creates the record under a new id that StatsFile::stableUUID derives
 * from the old id and the deletion time; the tests compute the same id to find it. References to
 * the old id then have to follow to the new one. The clock stands still until a test advances it,
 * and endEvent() separates edits that must be undone one by one.
 */
#include "ProjectsTestModel.h"

#include "MoreUI/Localization/Locale.h"

using namespace Tavelune;
using namespace StatsFixtures;

namespace {

TimerSession sessionOf(int n, std::optional<int> project)
{
    TimerSession s = session(n, "2024-03-04T09:00:00Z");
    if (project)
        s.projectId = uuid(*project);
    return s;
}

// Projects 1 and 2; sessions 11 and 12 of project 1, 13 of project 2, 14 of none.
StatsFile database()
{
    StatsFile seed;
    StatsProject p = coloredProject(1, 3, "#FF80BF");
    // An explicit creation time lets the undo test tell a restored value from the time of
    // re-creation.
    p.createdAt = utc("2023-06-01T08:00:00Z");
    seed.projects = { p, coloredProject(2, 4) };
    seed.sessions = { sessionOf(11, 1), sessionOf(12, 1), sessionOf(13, 2), sessionOf(14, std::nullopt) };
    return seed;
}

bool hasTombstone(const StatsFile &file, const QUuid &id)
{
    return std::any_of(file.tombstones.cbegin(), file.tombstones.cend(),
        [&](const SessionTombstone &t) { return t.id == id; });
}

} // namespace

class tst_ProjectDeletion : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void deleteProjectAndUndo();
    void undoKeepsLaterChoices();
    void undoRedoUndoDerivesAThirdId();
    void sessionAndProjectDeletionsInterleave_data();
    void sessionAndProjectDeletionsInterleave();
    void undoSessionDeletionOutcomes();
    void moveSession();
    void refusedDeletions();
};

void tst_ProjectDeletion::initTestCase()
{
    qputenv("TZ", "UTC");
    // Action names are compared with English text, so the language must not depend on the machine.
    MoreUI::setForceCurrentLocale(QStringLiteral("en"));
}

void tst_ProjectDeletion::deleteProjectAndUndo()
{
    // Both the current project and the free-flow anchor point at project 1, so undo has two
    // settings to move to the new id.
    ProjectsTestModel t(database(), StatsTime::uuidText(uuid(1)), uuid(1));
    t.stats->beginSession(SessionType::work, 1500); // tagged with the current project 1
    QCOMPARE(t.stats->running()->projectId, uuid(1));
    const StatsProject before = t.projectIn(uuid(1));

    // The advance is in milliseconds: 10:00:00 plus 2000 gives the deletion time 10:00:02.
    t.clock.advance(2000);
    t.model->deleteProject(uuid(1));
    const QDateTime deletedAt = utc("2024-03-05T10:00:02Z");
    QVERIFY(!t.model->project(uuid(1)));
    QVERIFY(!t.model->currentProjectId());
    QVERIFY(!t.storedSession(uuid(11))->projectId);
    QVERIFY(!t.stats->running()->projectId);
    QCOMPARE(t.model->freeFlowSlot(), FreeFlowSlot::after(uuid(1))); // left as it is
    QCOMPARE(t.undo().undoActionName(), QStringLiteral("Delete \u201CProject 1\u201D"));

    t.clock.advance(60'000);
    t.undo().undo();
    // The id comes from the deletion time, not from the time of the undo a minute later.
    const QUuid restoredId = StatsFile::stableUUID(uuid(1), deletedAt);
    const StatsProject restored = t.projectIn(restoredId);
    QCOMPARE(restored.id, restoredId);
    QCOMPARE(restored.title, before.title);
    QCOMPARE(restored.colorHex, before.colorHex);
    QCOMPARE(restored.archivedAt, before.archivedAt);
    QCOMPARE(restored.createdAt, before.createdAt);
    QCOMPARE(restored.sortOrder, before.sortOrder);
    // Undo counts as an edit: 10:00:02 plus 60 seconds is stamped here, while the creation time is
    // kept.
    QCOMPARE(restored.updatedAt, utc("2024-03-05T10:01:02Z"));
    QCOMPARE(t.storedSession(uuid(11))->projectId, restoredId);
    QCOMPARE(t.storedSession(uuid(12))->projectId, restoredId);
    QCOMPARE(t.storedSession(uuid(13))->projectId, uuid(2));
    QVERIFY(!t.storedSession(uuid(14))->projectId);
    QCOMPARE(t.stats->running()->projectId, restoredId);
    QCOMPARE(t.model->currentProjectId(), restoredId);
    QCOMPARE(t.savedCurrent.last(), restoredId);
    QCOMPARE(t.model->freeFlowSlot(), FreeFlowSlot::after(restoredId));
    // One entry shows that the deletion saved no slot and the undo saved it once.
    QCOMPARE(t.savedSlots, QStringList { StatsTime::uuidText(restoredId) });

    const StatsFile written = t.onDisk();
    // The old id stays retired after the undo; the two projects on disk are the restored one and
    // project 2.
    QVERIFY(hasTombstone(written, uuid(1)));
    QCOMPARE(written.projects.size(), 2);
    QVERIFY(t.undo().canRedo());
}

void tst_ProjectDeletion::undoKeepsLaterChoices()
{
    ProjectsTestModel t(database(), QStringLiteral("first"), uuid(1));
    t.model->deleteProject(uuid(1));
    // Changes that are not on the undo stack: another current project, session 11 moved on.
    t.model->setCurrentProject(uuid(2), false);
    QVERIFY(t.stats->assignSession(uuid(11), uuid(2)));
    t.undo().undo();
    // The restored project keeps sort order 3 and so comes before project 2, which has 4.
    const QUuid restoredId = t.projectIds().first();
    QCOMPARE(t.model->project(restoredId)->title, "Project 1");
    // Undo fills in what the deletion emptied and leaves alone what has been set since: here the
    // current project and session 11.
    QCOMPARE(t.model->currentProjectId(), uuid(2));
    QCOMPARE(t.model->freeFlowSlot(), FreeFlowSlot::first());
    QVERIFY(t.savedSlots.isEmpty());
    QCOMPARE(t.storedSession(uuid(11))->projectId, uuid(2));
    QCOMPARE(t.storedSession(uuid(12))->projectId, restoredId);

    // The outcome counts the sessions given back.
    ProjectsTestModel u(database(), QStringLiteral("first"), uuid(1));
    // The snapshot is built by hand while project 1 can still be read. The clock does not move
    // before the deletion, so the id derived here from the present time matches the deletion time.
    const DeletedProjectSnapshot snapshot { u.projectIn(uuid(1)),
        StatsFile::stableUUID(uuid(1), u.clock.clock().now()), { uuid(11), uuid(12) }, true, uuid(1) };
    QVERIFY(u.stats->deleteProject(uuid(1)));
    u.model->reload();
    QVERIFY(u.stats->assignSession(uuid(11), uuid(2)));
    // Session 11 now belongs to project 2, so one of the two listed sessions is given back.
    QCOMPARE(u.model->undoProjectDeletion(snapshot),
        QStringLiteral("retagged=1/2 viaChain=0 current=remapped slot=kept \u2192 ok"));
    // A second run finds the restored id in use and must not create a duplicate.
    QCOMPARE(u.model->undoProjectDeletion(snapshot), QStringLiteral("\u2192 dropped(exists)"));
}

void tst_ProjectDeletion::undoRedoUndoDerivesAThirdId()
{
    ProjectsTestModel t(database());
    t.model->deleteProject(uuid(1));
    const QUuid first = StatsFile::stableUUID(uuid(1), utc("2024-03-05T10:00:00Z"));
    t.clock.advance(10'000);
    t.undo().undo();
    QVERIFY(t.model->project(first));
    t.clock.advance(10'000);
    // Redo deletes the re-created project, at 10:00:20, and retires its id as well.
    t.undo().redo();
    QVERIFY(!t.model->project(first));
    QVERIFY(!t.storedSession(uuid(11))->projectId);
    QCOMPARE(t.undo().undoActionName(), QStringLiteral("Delete \u201CProject 1\u201D"));
    t.clock.advance(10'000);
    t.undo().undo();
    // The chain runs from project 1 over first to second: the new id is derived from the one
    // deleted last, not from project 1 again.
    const QUuid second = StatsFile::stableUUID(first, utc("2024-03-05T10:00:20Z"));
    QVERIFY(second != first);
    QCOMPARE(t.projectIn(second).title, "Project 1");
    QCOMPARE(t.storedSession(uuid(11))->projectId, second);
    QCOMPARE(t.model->projects().size(), 2);
    const StatsFile written = t.onDisk();
    QVERIFY(hasTombstone(written, uuid(1)) && hasTombstone(written, first));
}

void tst_ProjectDeletion::sessionAndProjectDeletionsInterleave_data()
{
    QTest::addColumn<bool>("sessionFirst");
    QTest::newRow("session, then its project") << true;
    QTest::newRow("project, then one of its sessions") << false;
}

void tst_ProjectDeletion::sessionAndProjectDeletionsInterleave()
{
    QFETCH(bool, sessionFirst);
    ProjectsTestModel t(database());
    const QDateTime t0 = utc("2024-03-05T10:00:00Z");
    const QDateTime t1 = t0.addSecs(1);
    if (sessionFirst) {
        t.model->deleteSession(uuid(11));
        // Without this the two deletions would join into one undo step, and the two undos further
        // down would not match them.
        t.endEvent();
        t.clock.advance(1000);
        t.model->deleteProject(uuid(1));
    } else {
        t.model->deleteProject(uuid(1));
        t.endEvent();
        t.clock.advance(1000);
        t.model->deleteSession(uuid(11));
    }
    t.endEvent();
    QVERIFY(!t.storedSession(uuid(11)));
    t.clock.advance(1000);
    t.undo().undo();
    t.undo().undo();
    QVERIFY(!t.undo().canUndo());

    const QUuid project = StatsFile::stableUUID(uuid(1), sessionFirst ? t1 : t0);
    const QUuid session = StatsFile::stableUUID(uuid(11), sessionFirst ? t0 : t1);
    QVERIFY(t.model->project(project));
    // Undo runs newest first, so one record returns before the other. In the first row session 11
    // still names project 1 and has to be led on to its new id; in the second the project looks
    // for session 11, which by then has a new id too.
    QCOMPARE(t.storedSession(session)->projectId, project);
    QCOMPARE(t.storedSession(uuid(12))->projectId, project);
    QVERIFY(!t.storedSession(uuid(11)));

    // Redo both, then undo both again: every record comes back once more.
    t.undo().redo();
    t.undo().redo();
    QVERIFY(!t.model->project(project));
    QVERIFY(!t.storedSession(session));
    t.undo().undo();
    t.undo().undo();
    QCOMPARE(t.model->projects().size(), 2);
    QCOMPARE(t.stats->file().sessions.size(), 4);
    for (const TimerSession &s : t.stats->file().sessions)
        if (s.id != uuid(13) && s.id != uuid(14))
            QCOMPARE(s.projectId, t.projectIds().first());
}

void tst_ProjectDeletion::undoSessionDeletionOutcomes()
{
    // Project 1's identifier retired and re-created 17 times in a row; project 2
    // deleted by a merged database, off the undo stack.
    StatsFile seed = database();
    QUuid link = uuid(1);
    QDateTime at = utc("2024-02-01T00:00:00Z");
    // Each round retires the present id and derives the next from it, with times a minute apart.
    // From project 1 to the living project takes 17 steps, one more than the 16 that are followed.
    for (int i = 0; i < 17; ++i) {
        seed.tombstones.push_back({ link, at });
        link = StatsFile::stableUUID(link, at);
        at = at.addSecs(60);
    }
    seed.projects[0].id = link;
    seed.sessions.push_back(sessionOf(15, 2));
    ProjectsTestModel t(seed);

    const auto deletedAt = t.stats->deleteSession(uuid(11));
    QVERIFY(deletedAt);
    const DeletedSessionSnapshot chained { sessionOf(11, 1), StatsFile::stableUUID(uuid(11), *deletedAt),
        "name" };
    QCOMPARE(t.model->undoSessionDeletion(chained),
        QStringLiteral("project=00000000\u2192none(chain >16) freeFlow=1 \u2192 ok"));
    QVERIFY(!t.storedSession(chained.restoredId)->projectId);
    QCOMPARE(t.model->undoSessionDeletion(chained), QStringLiteral("\u2192 dropped(exists)"));
    // Empties the undo stack so that the next undo can reverse nothing but the deletion of session
    // 15.
    t.undo().removeAllActions();

    t.model->deleteSession(uuid(15));
    StatsFile merged = t.stats->file();
    // Project 2 gets a tombstone but no successor, so the session that undo returns has no project
    // to follow to and ends up without one.
    merged.tombstones.push_back({ uuid(2), utc("2024-03-05T09:00:00Z") });
    t.stats->reloadIndexes(merged);
    QVERIFY(!t.model->project(uuid(2)));
    t.undo().undo();
    const QUuid back = StatsFile::stableUUID(uuid(15), utc("2024-03-05T10:00:00Z"));
    QVERIFY(t.storedSession(back));
    QVERIFY(!t.storedSession(back)->projectId);

    // A session without a project, and one whose re-creation identifier is taken.
    t.model->deleteSession(uuid(14));
    const DeletedSessionSnapshot plain { sessionOf(14, std::nullopt),
        StatsFile::stableUUID(uuid(14), utc("2024-03-05T10:00:00Z")), "name" };
    // Another record takes the id that undo would use; it must not be overwritten, and the dropped
    // undo must leave nothing to redo.
    TimerSession imported = sessionOf(14, std::nullopt);
    imported.id = plain.restoredId;
    imported.label = QStringLiteral("imported");
    t.stats->insertOrReplace(imported);
    t.undo().undo();
    QCOMPARE(t.storedSession(plain.restoredId)->label, "imported");
    QVERIFY(!t.undo().canRedo());
    // Deleting the imported session does not free its id, so the undo is still dropped.
    t.stats->deleteSessions({ plain.restoredId });
    QCOMPARE(t.model->undoSessionDeletion(plain), QStringLiteral("\u2192 dropped(exists)"));
    QCOMPARE(t.model->redoSessionDeletion(plain.restoredId), false);
}

void tst_ProjectDeletion::moveSession()
{
    ProjectsTestModel t(database());
    const QDateTime stamp = t.storedSession(uuid(11))->updatedAt;

    // To the project it has: stamped and saved, but nothing to undo.
    t.model->moveSession(uuid(11), uuid(1));
    t.model->moveSession(uuid(14), std::nullopt);
    QVERIFY(t.storedSession(uuid(11))->updatedAt > stamp);
    QCOMPARE(t.onDisk().sessions.size(), 4);
    QVERIFY(!t.undo().canUndo());

    t.model->moveSession(uuid(11), uuid(2));
    t.endEvent();
    QCOMPARE(t.storedSession(uuid(11))->projectId, uuid(2));
    QCOMPARE(t.undo().undoActionName(), "Move Session to Project");
    t.undo().undo();
    QCOMPARE(t.storedSession(uuid(11))->projectId, uuid(1));
    t.undo().redo();
    QCOMPARE(t.storedSession(uuid(11))->projectId, uuid(2));

    // The running session is re-tagged too.
    t.stats->beginSession(SessionType::work, 1500);
    const QUuid running = t.stats->running()->id;
    t.model->moveSession(running, uuid(2));
    t.endEvent();
    QCOMPARE(t.stats->running()->projectId, uuid(2));
    t.undo().undo();
    QVERIFY(!t.stats->running()->projectId);

    // Undoing a move whose previous project has gone changes nothing.
    t.undo().redo();
    // Deleted off the undo stack, so that the two moves stay on top of it to be undone.
    QVERIFY(t.stats->deleteProject(uuid(1)));
    t.model->reload();
    t.undo().undo(); // the running session: back to none
    t.undo().undo(); // session 11: project 1 is gone
    QCOMPARE(t.storedSession(uuid(11))->projectId, uuid(2));
    QVERIFY(!t.stats->running()->projectId);
    t.undo().redo(); // only the running session's move can be repeated
    QCOMPARE(t.stats->running()->projectId, uuid(2));
    // The undo of session 11's move changed nothing and so registered nothing to redo.
    QVERIFY(!t.undo().canRedo());
}

void tst_ProjectDeletion::refusedDeletions()
{
    ProjectsTestModel t(database());
    t.stats->beginSession(SessionType::work, 1500);
    const QUuid running = t.stats->running()->id;
    // A copy of the whole file, stamps included, is compared at the end, so a refused call must
    // leave no trace.
    const StatsFile before = t.stats->file();
    t.model->deleteSession(running);
    t.model->deleteSession(uuid(99));
    t.model->deleteProject(uuid(99));
    t.model->moveSession(uuid(99), uuid(1));
    QVERIFY(t.stats->isRunning());
    QCOMPARE(t.stats->file(), before);
    QVERIFY(!t.undo().canUndo());
}

QTEST_GUILESS_MAIN(tst_ProjectDeletion)
#include "tst_ProjectDeletion.moc"
