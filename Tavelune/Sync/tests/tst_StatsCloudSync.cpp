/*
 * Runs the stats push engine and the shard folder listing against temporary folders. The engine
 * tests share one path: activate the engine, give it a folder, call pullNow, then waitForPushes.
 * Only after that wait do they read the shard, the log and the recorded events, because the push
 * is not finished when pullNow returns. The listing test drives a DirectoryWatcher directly and
 * needs no engine.
 */
#include "Tavelune/Sync/StatsCloudSync.h"
#include "Tavelune/Sync/StatsCloudWatcher.h"

#include "TestSupport/FailingSystemCalls.h"

#include "SyncTestLog.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <mutex>

using namespace Tavelune;
using EventKind = CloudSyncStatus::Event::Kind;

namespace {

const QString shardDevice = QStringLiteral("0A000000-0000-4000-8000-000000000000");

// Collects the engine's events for comparison. Callbacks append under the lock and take() locks
// for itself, so take() must not be called with the lock held.
struct Recorded
{
    std::mutex lock;
    QList<EventKind> events;
    // Empties the list as it returns it, so each comparison covers only the events since the
    // previous one.
    QList<EventKind> take()
    {
        std::lock_guard guard(lock);
        return std::exchange(events, {});
    }
};

// Builds the same session for the same argument, so that encoding can be compared byte for byte.
// The start is 2027-01-15 08:00 UTC; 1500 seconds end it at 08:25, 1200 at 08:20, with the id
// unchanged.
StatsFile oneSession(qint64 plannedSec)
{
    StatsFile file;
    TimerSession session;
    session.id = QUuid::fromString(QStringLiteral("{11111111-2222-4333-8444-555555555555}"));
    session.type = SessionType::work;
    session.status = SessionStatus::completed;
    session.startedAt = QDateTime::fromSecsSinceEpoch(1800000000, Qt::UTC);
    session.endedAt = session.startedAt.addSecs(plannedSec);
    session.plannedDurationSec = plannedSec;
    session.activeDurationSec = plannedSec;
    session.lastSeenAt = *session.endedAt;
    session.updatedAt = *session.endedAt;
    session.localDateKey = QStringLiteral("2027-01-15");
    session.timezone = QStringLiteral("UTC");
    file.sessions.append(session);
    return file;
}

} // namespace

class tst_StatsCloudSync : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void inactiveEngineOnlySaysSo();
    void pushesWriteOnlyChanges();
    void failedWriteIsAFailure();
    void directoryListsOnlyShards();
};

void tst_StatsCloudSync::inactiveEngineOnlySaysSo()
{
    SyncTestLog log;
    Recorded recorded;
    StatsCloudSync engine([] { return StatsFile(); }, shardDevice,
        [&](const CloudSyncStatus::Event &e) { recorded.events.append(e.kind); });
    engine.pullNow();
    // Comparing the whole list also shows that nothing else was logged.
    QCOMPARE(log.lines(), QStringList { "stats: pull now → движок не работает" });
    QVERIFY(recorded.take().isEmpty());

    // Active without a folder: the push is announced but none follows.
    engine.setActive(true);
    engine.pullNow();
    engine.waitForPushes();
    QCOMPARE(recorded.take(), QList { EventKind::pushScheduled });
}

void tst_StatsCloudSync::pushesWriteOnlyChanges()
{
    SyncTestLog log;
    QTemporaryDir dir;
    Recorded recorded;
    // The engine's provider captures this by reference, so assigning it later acts as a change in
    // the database.
    StatsFile file = oneSession(1500);
    StatsCloudSync engine([&] { return file; }, shardDevice,
        [&](const CloudSyncStatus::Event &e) {
            std::lock_guard guard(recorded.lock);
            recorded.events.append(e.kind);
        });
    engine.setActive(true);
    // The test never creates this nested folder, so opening the shard below also shows that the
    // push makes it.
    const QString folder = dir.filePath("container/stats");
    engine.setFolderURL(folder);

    engine.pullNow();
    engine.waitForPushes();
    const QString shard = folder + "/" + shardDevice + ".json";
    QFile written(shard);
    QVERIFY(written.open(QIODevice::ReadOnly));
    const QByteArray bytes = written.readAll();
    // Layout and key order are pinned because any difference in the bytes would change the hash.
    QVERIFY(!bytes.contains('\n'));
    QVERIFY(bytes.startsWith(R"({"projects":[],"schemaVersion":)"));
    QVERIFY(bytes.contains(R"("startedAt":"2027-01-15T08:00:00Z")"));
    QCOMPARE(StatsCloudSync::encodeShard(file).value(), bytes); // the same database, the same bytes
    const QString hash = StatsCloudSync::sha256Hex(bytes);
    // SHA-256 has 32 bytes, hence 64 hex digits; the log carries only the first 8.
    QCOMPARE(hash.size(), 64);
    QVERIFY(
        log.contains(QStringLiteral("stats: push: %1 bytes hash=%2").arg(bytes.size()).arg(hash.left(8))));
    QVERIFY(log.contains(" ms, manual)"));

    engine.pullNow();
    engine.waitForPushes();
    QVERIFY(log.contains("stats: push skipped (unchanged)"));
    // A skipped push still reports statsPushed, so two pulls give two full pairs.
    QCOMPARE(recorded.take(),
        (QList { EventKind::pushScheduled, EventKind::statsPushed, EventKind::pushScheduled,
            EventKind::statsPushed }));

    file = oneSession(1200);
    log.clear();
    engine.pullNow();
    engine.waitForPushes();
    // The colon matters: a skipped push logs "stats: push skipped", which this prefix rejects.
    QVERIFY(log.lines().last().startsWith("stats: push: "));
    QVERIFY(!log.lines().last().contains(hash.left(8)));

    // A new process writes the first push even when nothing changed.
    StatsCloudSync relaunched([&] { return file; }, shardDevice, [](const CloudSyncStatus::Event &) {});
    relaunched.setActive(true);
    relaunched.setFolderURL(folder);
    log.clear();
    relaunched.pullNow();
    relaunched.waitForPushes();
    QVERIFY(log.lines().last().startsWith("stats: push: "));
}

void tst_StatsCloudSync::failedWriteIsAFailure()
{
    SyncTestLog log;
    QTemporaryDir dir;
    Recorded recorded;
    StatsCloudSync engine([] { return oneSession(1500); }, shardDevice,
        [&](const CloudSyncStatus::Event &e) {
            std::lock_guard guard(recorded.lock);
            recorded.events.append(e.kind);
        });
    engine.setActive(true);
    engine.setFolderURL(dir.path());
    {
        // The block closes after waitForPushes, so the first push runs entirely under the failure
        // and the retry runs without it.
        FailingSystemCalls failing(1, ENOSPC);
        engine.pullNow();
        engine.waitForPushes();
    }
    QCOMPARE(recorded.take(), (QList { EventKind::pushScheduled, EventKind::failed }));
    QVERIFY(log.contains("stats: push failed (manual): "));
    QVERIFY(!QFile::exists(dir.filePath(shardDevice + ".json")));
    engine.pullNow(); // the next push tries again
    engine.waitForPushes();
    // The data is the same as in the failed push, so this also shows that a failure is not
    // remembered as already pushed.
    QVERIFY(QFile::exists(dir.filePath(shardDevice + ".json")));
}

void tst_StatsCloudSync::directoryListsOnlyShards()
{
    QTemporaryDir dir;
    // Only the first name counts: a device id followed by exactly ".json". The files stay empty,
    // so the listing does not depend on their content.
    const QStringList names { shardDevice + ".json", shardDevice + ".json.icloud",
        "0A000000-0000-4000-8000-000000000000 (2).json", "notes.json" };
    for (const QString &name : names) {
        QFile file(dir.filePath(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    QDir(dir.path()).mkdir("0B000000-0000-4000-8000-000000000000.json"); // a folder, not a shard
    DirectoryWatcher watcher(dir.path());
    // The optional tells "never called" apart from "called with an empty list".
    std::optional<std::vector<StatsCloudItem>> seen;
    watcher.onChange = [&](const std::vector<StatsCloudItem> &items) { seen = items; };
    watcher.refresh();
    QVERIFY(!seen); // not running
    watcher.setRunning(true);
    watcher.refresh();
    QVERIFY(seen);
    QCOMPARE(seen->size(), size_t(1));
    QCOMPARE(seen->front().deviceId, shardDevice);
    QVERIFY(seen->front().isDownloaded);
    QVERIFY(seen->front().contentChangeDate);

    DirectoryWatcher missing(dir.filePath("nothing"));
    missing.setRunning(true);
    // Cleared so that the first watcher's result cannot pass for this one; a missing folder must
    // still report, with an empty list.
    seen.reset();
    missing.onChange = [&](const std::vector<StatsCloudItem> &items) { seen = items; };
    missing.refresh();
    QVERIFY(seen && seen->empty());
}

QTEST_GUILESS_MAIN(tst_StatsCloudSync)
#include "tst_StatsCloudSync.moc"
