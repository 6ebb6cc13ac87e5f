/*
 * Pins down the rules by which two databases become one through StatsFile::merged, and the removal
 * of duplicates that follows the same rules. For each identifier the copy with the latest update
 * stays, a tombstone removes its record whatever the dates, and the lists come back in a fixed
 * order. The inputs are built from fixtures with small numbers as identifiers, so a session or
 * project and a grave with the same number belong together.
 */
#include "StatsFixtures.h"

#include <QTest>

using namespace Tavelune;
using namespace StatsFixtures;

class tst_StatsFileMerge : public QObject
{
    Q_OBJECT
private slots:
    void dedupeKeepsFirstPlaceAndLatestCopy();
    void mergeWithItself();
    void laterCopyWinsReceiverOnTie();
    void deletionsWin();
    void earliestWholeSecondTombstoneWins();
    void orderBreaksTiesByIdentifierText();
};

void tst_StatsFileMerge::dedupeKeepsFirstPlaceAndLatestCopy()
{
    StatsProject first = project(1, "2024-01-01T00:00:00Z", "2024-01-01T10:00:00Z");
    StatsProject other = project(2);
    StatsProject later = first;
    later.updatedAt = utc("2024-01-01T11:00:00Z");
    later.title = "Later";
    auto result = StatsFile::dedupeProjects({ first, other, later });
    QVERIFY(result);
    // The latest copy moves into the place of the first one, so the order stays project 1, then
    // project 2.
    QCOMPARE(result->size(), 2u);
    QCOMPARE(result->at(0).title, "Later");
    QCOMPARE(result->at(1).id, other.id);

    // With equal update times the copy that came first stays.
    later.updatedAt = first.updatedAt;
    result = StatsFile::dedupeProjects({ first, later });
    QCOMPARE(result->at(0).title, first.title);

    // Without duplicates the result is empty, which means that nothing changed and not that the
    // list is now empty. A caller has to keep its own list then.
    QVERIFY(!StatsFile::dedupeSessions({}));
    QVERIFY(!StatsFile::dedupeSessions({ session(1), session(2) }));
}

void tst_StatsFileMerge::mergeWithItself()
{
    StatsFile f;
    f.schemaVersion = 1;
    f.sessions = { session(2, "2024-03-06T10:00:00Z"), session(1, "2024-03-05T10:00:00Z"), session(3) };
    f.projects = { project(7) };
    f.tombstones = { grave(3, "2024-03-07T00:00:00Z") };
    f.droppedRecords = 4;
    // Session 3 falls to its tombstone, and sessions 2 and 1 come back with 5 March before 6
    // March. The count of 4 dropped records does not carry over.
    const StatsFile m = f.merged(f);
    QCOMPARE(m.sessions.size(), 2);
    QCOMPARE(m.sessions[0].id, uuid(1));
    QCOMPARE(m.sessions[1].id, uuid(2));
    QCOMPARE(m.projects.size(), 1);
    QCOMPARE(m.tombstones.size(), 1);
    QCOMPARE(m.droppedRecords, 0);

    // The higher schema version is taken, even when it comes from the argument.
    StatsFile three = f;
    three.schemaVersion = 3;
    QCOMPARE(f.merged(three).schemaVersion, 3);
}

void tst_StatsFileMerge::laterCopyWinsReceiverOnTie()
{
    StatsFile mine, theirs;
    TimerSession a = session(1);
    a.label = "mine";
    TimerSession b = a;
    b.label = "theirs";
    mine.sessions = { a };
    theirs.sessions = { b };
    QCOMPARE(mine.merged(theirs).sessions.at(0).label, "mine");
    // Update times are compared to the millisecond, so 300 ms are enough to win.
    theirs.sessions[0].updatedAt = a.updatedAt.addMSecs(300);
    QCOMPARE(mine.merged(theirs).sessions.at(0).label, "theirs");

    // Duplicates inside one input follow the same rule; implausible records pass untouched.
    TimerSession insane = session(2);
    insane.plannedDurationSec = 999999;
    mine.sessions = { a, b, insane };
    mine.sessions[1].updatedAt = a.updatedAt.addSecs(1);
    // Merging with an empty database still removes duplicates: b, one second newer, replaces a.
    // The planned length of 999999 is not checked here, although decoding drops a session for
    // 90000.
    const StatsFile m = mine.merged({});
    QCOMPARE(m.sessions.size(), 2);
    QCOMPARE(m.sessions.at(0).label, "theirs");
}

void tst_StatsFileMerge::deletionsWin()
{
    StatsFile mine, theirs;
    // The session carries a date in 2030, years after its tombstone, and is removed all the same.
    mine.sessions = { session(1, "2024-03-05T10:00:00Z", "2030-01-01T00:00:00Z") };
    mine.projects = { project(5) };
    theirs.tombstones = { grave(1, "2024-03-05T11:00:00Z"), grave(5, "2024-03-05T11:00:00Z") };
    const StatsFile m = mine.merged(theirs);
    QVERIFY(m.sessions.empty());
    QVERIFY(m.projects.empty());
    QCOMPARE(m.tombstones.size(), 2);
    // The tombstone works from either side of the merge.
    QVERIFY(theirs.merged(mine).sessions.empty());
}

void tst_StatsFileMerge::earliestWholeSecondTombstoneWins()
{
    StatsFile mine, theirs;
    // Both times fall in the same whole second, so this is a tie and the receiver's .700 stays,
    // fraction included.
    mine.tombstones = { grave(1, "2024-03-05T10:00:00.700Z") };
    theirs.tombstones = { grave(1, "2024-03-05T10:00:00.200Z") };
    QCOMPARE(mine.merged(theirs).tombstones.at(0).deletedAt, utc("2024-03-05T10:00:00.700Z"));
    // Now the whole seconds differ, 1 against 0, and the earlier one wins though just 100 ms
    // apart.
    mine.tombstones = { grave(1, "2024-03-05T10:00:01.000Z") };
    theirs.tombstones = { grave(1, "2024-03-05T10:00:00.900Z") };
    QCOMPARE(mine.merged(theirs).tombstones.at(0).deletedAt, utc("2024-03-05T10:00:00.900Z"));
}

void tst_StatsFileMerge::orderBreaksTiesByIdentifierText()
{
    // The input order is the reverse of the expected one, so the test cannot pass without sorting.
    // As text, 9 comes before a, and the two identifiers starting with 9 differ in the last
    // character alone.
    StatsFile f;
    TimerSession digit = session(1);
    digit.id = QUuid("9fffffff-0000-4000-8000-000000000000");
    TimerSession letter = session(2);
    letter.id = QUuid("a0000000-0000-4000-8000-000000000000");
    TimerSession hyphenFirst = session(3);
    hyphenFirst.id = QUuid("9fffffff-0000-4000-8000-000000000001");
    f.sessions = { letter, hyphenFirst, digit };
    f.projects = { project(2), project(1) };
    f.tombstones = { grave(9, "2024-01-01T00:00:00Z"), grave(8, "2024-01-01T00:00:00Z") };
    const StatsFile m = f.merged({});
    QCOMPARE(m.sessions[0].id, digit.id);
    QCOMPARE(m.sessions[1].id, hyphenFirst.id);
    QCOMPARE(m.sessions[2].id, letter.id);
    QCOMPARE(m.projects[0].id, uuid(1));
    QCOMPARE(m.tombstones[0].id, uuid(8));
}

QTEST_GUILESS_MAIN(tst_StatsFileMerge)
#include "tst_StatsFileMerge.moc"
