/*
 * Runs StatsStore against a real temporary folder and checks both what it returns and what it
 * leaves on disk. A load reads the database, or takes bytes fetched ahead; if they are damaged it
 * keeps them in a sessions-corrupt file and restores the newest usable backup. A save is queued:
 * it merges with the stored sessions, backs up the earlier content and replaces the file. The
 * tests therefore call drain before they look at files. The test clock makes the seconds and days
 * in file names predictable.
 */
#include "StatsDiskHelpers.h"
#include "StatsFixtures.h"
#include "StatsTestClock.h"

#include "Platform/AtomicFile.h"
#include "Platform/DispatchQueue.h"
#include "Tavelune/Stats/RawDeflate.h"
#include "Tavelune/Stats/StatsJson.h"
#include "Tavelune/Stats/StatsStore.h"

#include <QJsonDocument>
#include <QTemporaryDir>
#include <QTest>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#include <zlib.h>

using namespace Tavelune;
using namespace StatsFixtures;
using namespace StatsDiskHelpers;

namespace {

// Makes a zlib stream, which has a header and checksum that raw deflate lacks. compressBound gives
// room for the worst case; compress then sets size to the bytes really used, and the rest is cut
// off.
QByteArray zlibWrapped(const QByteArray &bytes)
{
    uLongf size = compressBound(uLong(bytes.size()));
    QByteArray out(qsizetype(size), 0);
    compress(reinterpret_cast<Bytef *>(out.data()), &size, reinterpret_cast<const Bytef *>(bytes.constData()),
             uLong(bytes.size()));
    out.truncate(qsizetype(size));
    return out;
}

// Ages a file against the real clock, not the test clock. Restore tries the most recently modified
// backup first, and files written within one test would otherwise be almost equally old.
void setMtime(const QString &path, qint64 secondsAgo)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadWrite));
    QVERIFY(f.setFileTime(QDateTime::currentDateTimeUtc().addSecs(-secondsAgo), QFileDevice::FileModificationTime));
}

} // namespace

class tst_StatsStore : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void missingDatabaseLoadsEmpty();
    void prefetchIsTakenOnce();
    void damagedDatabaseIsQuarantinedAndRestored();
    void quarantineKeepsBytesWhenTheMoveFails();
    void restoreAcceptsZlibWrappedAndRefusesTooLarge();
    void restoreReturnsTheHistoryWhenItCannotBePutInPlace();
    void lenientDropsAreSnapshotted();
    void firstSavesAndDailyBackup();
    void saveMergesWhatAnotherWriterStored();
    void shrinkGuard_data();
    void shrinkGuard();
    void busyLockIsGivenUpAfterTwoSeconds_data();
    void busyLockIsGivenUpAfterTwoSeconds();
    void failedWriteKeepsRunningFile();
    void runningFile();
    void rawSnapshotNeverOverwrites();
    void pruning();
    void tombstoneOrder();

private:
    // Replacing or destroying the pointer deletes the folder with its content.
    std::unique_ptr<QTemporaryDir> m_tmp;
    StatsTestClock m_clock;
    // A subfolder that init does not create, so a test can see whether the store makes it.
    QString dir() const { return m_tmp->path() + "/db"; }
    std::shared_ptr<StatsStore> makeStore() { return StatsStore::make(dir(), m_clock.clock()); }
};

// Qt Test calls this before each test function and each data row, so none starts with the files or
// the clock of another.
void tst_StatsStore::init()
{
    m_tmp = std::make_unique<QTemporaryDir>();
    // This moment is epoch second 1709632800, the number in the expected file names. Sleeping does
    // not step the wall clock until a test asks for it.
    m_clock.set(QDateTime(QDate(2024, 3, 5), QTime(10, 0), Qt::UTC));
    *m_clock.stepPerSleepMs = 0;
    qputenv("TZ", "UTC");
}

void tst_StatsStore::missingDatabaseLoadsEmpty()
{
    auto store = makeStore();
    const StatsFile f = store->load();
    QCOMPARE(f, StatsFile{});
    QCOMPARE(f.schemaVersion, 1);
    QCOMPARE(store->lastWrittenSessionCount(), 0);
    // A load that finds nothing must not create the folder either.
    QVERIFY(!QFileInfo::exists(dir()));

    // Test mode points QStandardPaths at separate test locations, so the path compared is not the
    // user's own data folder.
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY(StatsStore::defaultDirectory().startsWith(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)));
}

void tst_StatsStore::prefetchIsTakenOnce()
{
    write(dir() + "/sessions.json", *fileWith(2).encode());
    auto first = StatsStore::prefetch(dir());
    // A second call for the same folder joins the first one and gets the same group, so the file
    // is not read twice.
    QCOMPARE(StatsStore::prefetch(dir()), first);
    first->wait();
    auto store = makeStore();
    QCOMPARE(store->load().sessions.size(), 2);
    // Loaded already: a later prefetch starts nothing and its group is done at once.
    auto later = StatsStore::prefetch(dir());
    QVERIFY(later != first);
    QVERIFY(later->isDone());
    // The prefetched bytes were used up by the first load; a new store still finds both sessions.
    QCOMPARE(makeStore()->load().sessions.size(), 2);
}

void tst_StatsStore::damagedDatabaseIsQuarantinedAndRestored()
{
    const QByteArray good = *fileWith(3).encode();
    write(dir() + "/backups/sessions-before-import-1.json", good);
    setMtime(dir() + "/backups/sessions-before-import-1.json", 100);
    write(dir() + "/backups/sessions-2024-03-04.json.z", "\x01\x02garbage");
    // Ten seconds old against a hundred, so this unreadable backup is tried first and restore has
    // to go on to the older one.
    setMtime(dir() + "/backups/sessions-2024-03-04.json.z", 10);
    QDir().mkpath(dir() + "/backups/stray-folder");
    setMtime(dir() + "/backups/sessions-2024-03-04.json.z", 10);
    write(dir() + "/sessions.json", "{\"sessions\": [");

    // ignoreMessage also fails the test when the message never comes, so these lines check the log
    // and do not just silence it.
    QTest::ignoreMessage(QtCriticalMsg, "sessions.json не читается, файл уведён в sessions-corrupt-1709632800.json");
    QTest::ignoreMessage(QtInfoMsg, "база восстановлена из снимка sessions-before-import-1.json, записей 3");
    auto store = makeStore();
    const StatsFile f = store->load();
    QCOMPARE(f.sessions.size(), 3);
    // The backup is put in place byte for byte and not encoded again.
    QCOMPARE(read(dir() + "/sessions.json"), good);
    QCOMPARE(read(dir() + "/sessions-corrupt-1709632800.json"), QByteArray("{\"sessions\": ["));
    // The restored sessions count as written, which gives the next save a number to compare with.
    QCOMPARE(store->lastWrittenSessionCount(), 3);
}

void tst_StatsStore::quarantineKeepsBytesWhenTheMoveFails()
{
    const QByteArray damaged = "not json at all";
    write(dir() + "/sessions.json", damaged);
    // The wait makes sure the bytes are in memory before the file is removed; load then takes them
    // from the prefetch.
    StatsStore::prefetch(dir())->wait();
    // The file goes away between the read and the move, so only the read bytes remain.
    QVERIFY(QFile::remove(dir() + "/sessions.json"));
    QTest::ignoreMessage(QtCriticalMsg, "снимков в backups/ нет, база стартует пустой");
    const StatsFile f = makeStore()->load();
    QVERIFY(f.sessions.empty());
    // With no file left to move, the quarantine is written from the bytes read earlier.
    QCOMPARE(read(dir() + "/sessions-corrupt-1709632800.json"), damaged);
}

void tst_StatsStore::restoreAcceptsZlibWrappedAndRefusesTooLarge()
{
    auto store = makeStore();
    const QByteArray good = *fileWith(2).encode();
    write(dir() + "/backups/a.json.z", zlibWrapped(good));
    QCOMPARE(store->restoreNewestDecodableSnapshot().file.sessions.size(), 2);
    QCOMPARE(read(dir() + "/sessions.json"), good);

    // Unpacked to exactly the cap it is refused; one byte less is accepted.
    const qsizetype cap = StatsStore::maxSnapshotBytes;
    // Two braces and cap - 3 spaces make cap - 1 bytes of valid JSON without sessions. Each added
    // space below makes the next size: exactly cap, then cap + 1.
    QByteArray padded = "{}" + QByteArray(cap - 3, ' ');
    // Written moments ago, this file would be newer than the one dated 100 seconds back and would
    // be restored in its place.
    QVERIFY(QFile::remove(dir() + "/backups/a.json.z"));
    write(dir() + "/backups/under.json.z", *RawDeflate::compress(padded));
    setMtime(dir() + "/backups/under.json.z", 100);
    padded += ' ';
    write(dir() + "/backups/at-cap.json.z", *RawDeflate::compress(padded));
    setMtime(dir() + "/backups/at-cap.json.z", 50);
    padded += ' ';
    write(dir() + "/backups/bomb.json.z", *RawDeflate::compress(padded));
    setMtime(dir() + "/backups/bomb.json.z", 10);
    // Its time is not set back, so this one is tried first, then bomb, at-cap and under. All but
    // the last must be refused for the expected message to appear.
    write(dir() + "/backups/tiny.json.z", "x");
    QTest::ignoreMessage(QtInfoMsg, "база восстановлена из снимка under.json.z, записей 0");
    QVERIFY(store->restoreNewestDecodableSnapshot().file.sessions.empty());
    QCOMPARE(QFileInfo(dir() + "/sessions.json").size(), cap - 1);
}

void tst_StatsStore::restoreReturnsTheHistoryWhenItCannotBePutInPlace()
{
    write(dir() + "/backups/good.json", *fileWith(4).encode());
    QDir().mkpath(dir() + "/sessions.json/blocker"); // nothing can replace a non-empty folder
    auto store = makeStore();
    QTest::ignoreMessage(QtCriticalMsg,
                         QRegularExpression("^не удалось положить снимок good\\.json на место базы: .+"));
    const auto restored = store->restoreNewestDecodableSnapshot();
    // The outcome tells that nothing was placed on disk, yet the sessions are handed back, so the
    // caller can go on with all four.
    QCOMPARE(restored.kind, StatsStore::RestoreOutcome::Kind::notWritten);
    QCOMPARE(restored.file.sessions.size(), 4);
}

void tst_StatsStore::lenientDropsAreSnapshotted()
{
    StatsFile newer = fileWith(1);
    newer.schemaVersion = 2;
    // As a newer program lays it out; the store's own text of a newer schema
    // is rewritten without a copy, since that loses nothing.
    const QByteArray newerBytes = QJsonDocument::fromJson(*newer.encode()).toJson();
    write(dir() + "/sessions.json", newerBytes);
    auto store = makeStore();
    // No record was dropped here; the newer schema alone makes the load incomplete. The copy is
    // then named after the schema, while the second half of this test gets a name with the second.
    QTest::ignoreMessage(QtCriticalMsg, "sessions.json прочитан не полностью: отброшено записей 0, схема файла 2 при "
                                        "поддерживаемой 1");
    QCOMPARE(store->load().schemaVersion, 2);
    drain(*store);
    QCOMPARE(read(dir() + "/backups/sessions-before-lenient-drop-schema2.json"), newerBytes);

    QByteArray dropped = *fileWith(2).encode();
    // The text must match the encoder's spacing around the colon, or nothing is replaced.
    // "finished" is no known status, so both records are dropped.
    dropped.replace("\"status\" : \"completed\"", "\"status\" : \"finished\"");
    write(dir() + "/sessions.json", dropped);
    // A new store stands for the next launch, as the first has already loaded.
    store = makeStore();
    const StatsFile f = store->load();
    QCOMPARE(store->droppedRecordsAtLoad(), 2);
    QCOMPARE(f.droppedRecords, 2);
    drain(*store);
    QCOMPARE(read(dir() + "/backups/sessions-before-lenient-drop-1709632800.json"), dropped);
}

void tst_StatsStore::firstSavesAndDailyBackup()
{
    auto store = makeStore();
    store->load();
    bool called = false;
    store->save(fileWith(1), [&](const StatsFile &) { called = true; });
    drain(*store);
    QVERIFY(store->lastDatabaseWriteSucceeded());
    QVERIFY(QFileInfo::exists(dir() + "/sessions.lock"));
    // The first save replaces no file, so there is nothing to back up yet.
    QVERIFY(QDir(dir() + "/backups").isEmpty());
    const QByteArray firstBytes = read(dir() + "/sessions.json");

    store->save(fileWith(2));
    drain(*store);
    // The day's backup holds what stood on disk before this save: one session, not two.
    const QByteArray packed = read(dir() + "/backups/sessions-2024-03-05.json.z");
    QByteArray unpacked;
    // inflate returns the unpacked length and takes a limit for it, here 1 MiB.
    QCOMPARE(RawDeflate::inflate(packed, 0, unpacked, 1 << 20), firstBytes.size());
    QCOMPARE(unpacked, firstBytes);
    // A callback posted to the event loop would arrive here. None may, because the merge gave
    // nothing beyond what the caller passed in.
    QCoreApplication::processEvents();
    QVERIFY(!called);

    // The directory removed while running: the next save makes it again.
    QVERIFY(QDir(dir()).removeRecursively());
    store->save(fileWith(2));
    drain(*store);
    QVERIFY(QFileInfo::exists(dir() + "/sessions.json") && QFileInfo(dir() + "/backups").isDir());
}

void tst_StatsStore::saveMergesWhatAnotherWriterStored()
{
    auto store = makeStore();
    store->load();
    store->save(fileWith(1));
    drain(*store);
    // Another process adds a session of its own.
    StatsFile theirs = *StatsFile::decode(read(dir() + "/sessions.json"));
    theirs.sessions.push_back(session(50, "2024-03-05T12:00:00Z"));
    // Written beside the database and renamed over it, as another process would do, so the store
    // meets a whole file and never half of one.
    write(dir() + "/sessions.json.tmp", *theirs.encode());
    QVERIFY(::rename(QFile::encodeName(dir() + "/sessions.json.tmp"), QFile::encodeName(dir() + "/sessions.json")) == 0);

    std::optional<StatsFile> reported;
    store->save(fileWith(2), [&](const StatsFile &f) { reported = f; });
    drain(*store);
    // The callback comes through the event loop, so the test has to keep it running until the
    // value is there.
    QTRY_VERIFY(reported.has_value());
    // Sessions 1 and 2 from memory and 50 from disk: neither side replaces the other.
    QCOMPARE(reported->sessions.size(), 3);
    QCOMPARE(StatsFile::decode(read(dir() + "/sessions.json"))->sessions.size(), 3);
}

void tst_StatsStore::shrinkGuard_data()
{
    QTest::addColumn<int>("remaining");
    QTest::addColumn<bool>("snapshot");
    // The limit itself is allowed: going from 100 to 90 loses exactly a tenth and takes no
    // snapshot, while 89 loses eleven and does.
    QTest::newRow("a tenth") << 90 << false;
    QTest::newRow("more than a tenth") << 89 << true;
}

void tst_StatsStore::shrinkGuard()
{
    QFETCH(int, remaining);
    write(dir() + "/sessions.json", *fileWith(100).encode());
    write(dir() + "/backups/sessions-2024-03-05.json", "{}"); // today's backup exists
    auto store = makeStore();
    StatsFile f = store->load();
    // Without tombstones the save would merge the removed sessions back in from disk and nothing
    // would shrink. The loop must run before the resize, since it reads the ids about to be cut
    // off.
    for (qsizetype i = remaining; i < f.sessions.size(); ++i)
        f.tombstones.push_back({f.sessions[i].id, m_clock.time->addSecs(-5)});
    f.sessions.resize(remaining);
    store->save(f);
    drain(*store);
    QFETCH(bool, snapshot);
    QCOMPARE(QFileInfo::exists(dir() + "/backups/sessions-before-shrink-1709632800.json.z"), snapshot);
    // Shows that the deletions went through in both rows; the snapshot does not stop the save.
    QCOMPARE(store->lastWrittenSessionCount(), remaining);
}

void tst_StatsStore::busyLockIsGivenUpAfterTwoSeconds_data()
{
    QTest::addColumn<qint64>("wallStepMs");
    QTest::newRow("steady wall clock") << qint64(0);
    // The step applies to each sleep, so the wall clock moves by an hour at every poll.
    QTest::newRow("wall clock jumps ahead") << qint64(3600'000);
    QTest::newRow("wall clock jumps back") << qint64(-3600'000);
}

// The wait is measured on the monotonic clock: a stepped wall clock neither
// cuts it short nor makes it endless.
void tst_StatsStore::busyLockIsGivenUpAfterTwoSeconds()
{
    QFETCH(qint64, wallStepMs);
    *m_clock.stepPerSleepMs = wallStepMs;
    *m_clock.uptime = std::chrono::nanoseconds(0);
    // No load or save has run yet, and the lock file needs its folder.
    QDir().mkpath(dir());
    // flock locks belong to the open file description, so this separate open blocks the store even
    // within one process.
    const int other = ::open(QFile::encodeName(dir() + "/sessions.lock").constData(), O_RDONLY | O_CREAT, 0644);
    QVERIFY(other >= 0);
    QCOMPARE(::flock(other, LOCK_EX | LOCK_NB), 0);
    auto store = makeStore();
    // After the timeout the session is written without the lock; giving up the wait must not lose
    // it.
    QTest::ignoreMessage(QtCriticalMsg, "sessions.lock занят дольше 2.000000 c, пишем без блокировки");
    store->save(fileWith(1));
    drain(*store);
    QVERIFY(store->lastDatabaseWriteSucceeded());
    QCOMPARE(StatsFile::decode(read(dir() + "/sessions.json"))->sessions.size(), 1);
    // The fake uptime started at zero, so it now shows how long the store waited: at least the
    // timeout, and less than two polls beyond it.
    QVERIFY(*m_clock.uptime >= StatsStore::lockTimeout);
    QVERIFY(*m_clock.uptime < StatsStore::lockTimeout + 2 * StatsStore::lockPollInterval);
    ::close(other);
}

namespace {

// While it lives, a new database cannot be put in place of "sessions.json".
struct DatabaseNotPlaced
{
    // The replacement applies to the whole process, so the destructor has to put the real calls
    // back. The table is static and outlives every object that installs it.
    DatabaseNotPlaced() { Platform::AtomicFile::setSystemCalls(&calls); }
    ~DatabaseNotPlaced() { Platform::AtomicFile::setSystemCalls(nullptr); }

    static inline const Platform::AtomicFile::SystemCalls calls = [] {
        Platform::AtomicFile::SystemCalls made = Platform::AtomicFile::SystemCalls::real();
        made.rename = [](const char *from, const char *to) {
            // Only the final rename onto the database fails, so running.json can still be written.
            // The comma expression sets errno and returns -1, as a failing system call does.
            return QByteArray(to).endsWith("/sessions.json")
                ? (errno = ENOSPC, -1)
                : Platform::AtomicFile::SystemCalls::real().rename(from, to);
        };
        return made;
    }();
};

} // namespace

void tst_StatsStore::failedWriteKeepsRunningFile()
{
    auto store = makeStore();
    store->writeRunningSession(session(1), store->runningPath());
    // A pattern, because the system's error text after the colon is not fixed.
    QTest::ignoreMessage(QtCriticalMsg, QRegularExpression("^не удалось записать .*sessions\\.json: .+"));
    QTest::ignoreMessage(QtCriticalMsg, "запись базы не удалась — running.json оставлен на диске, сессия "
                                        "восстановится на следующем старте");
    {
        DatabaseNotPlaced failing;
        store->save(fileWith(1));
        // Queued behind the save without a drain between them: whether to remove the file is
        // decided when its turn comes, by the result of that save.
        store->removeRunningFileIfWriteSucceeded();
        // Must stay inside the braces, or the queued write could run after the real calls are back
        // and succeed.
        drain(*store);
    }
    QVERIFY(!store->lastDatabaseWriteSucceeded());
    QVERIFY(QFileInfo::exists(store->runningPath()));

    // The next good save stores the session, and only then may its running file go.
    store->save(fileWith(1));
    store->removeRunningFileIfWriteSucceeded();
    drain(*store);
    QVERIFY(store->lastDatabaseWriteSucceeded());
    QVERIFY(!QFileInfo::exists(store->runningPath()));

    // Neither file written: the session is held in memory only, and says so.
    QVERIFY(QDir().mkpath(store->runningPath() + "/blocker"));
    // The folder just made holds an entry, so no file can be renamed over it and the running write
    // fails too. This object lives to the end of the test, past the last drain.
    DatabaseNotPlaced failing;
    QTest::ignoreMessage(QtCriticalMsg, QRegularExpression("^не удалось записать .*running\\.json: .+"));
    QTest::ignoreMessage(QtCriticalMsg, QRegularExpression("^не удалось записать .*sessions\\.json: .+"));
    QTest::ignoreMessage(QtCriticalMsg,
        "запись базы не удалась, running.json не записан — сессия только в памяти "
        "и запишется при следующей удачной записи");
    store->writeRunningSession(session(2), store->runningPath());
    store->save(fileWith(2));
    store->removeRunningFileIfWriteSucceeded();
    drain(*store);
    // The two results are kept apart, which lets the log tell a session still on disk from one
    // held in memory only.
    QVERIFY(!store->lastRunningWriteSucceeded());
    QVERIFY(!store->lastDatabaseWriteSucceeded());
}

void tst_StatsStore::runningFile()
{
    auto store = makeStore();
    QVERIFY(!store->readRunningSession());
    TimerSession a = session(1), b = session(2);
    store->writeRunningSession(a, store->runningPath());
    // One running file at a time: the later session replaces the earlier one.
    store->writeRunningSession(b, store->runningPath());
    drain(*store);
    QCOMPARE(store->readRunningSession()->id, b.id);

    write(store->runningPath(), "");
    QVERIFY(!store->readRunningSession());
    // The missing file reads as empty, so the content is just {"id":1}: valid JSON, but no
    // session.
    write(store->runningPath(), read(dir() + "/missing").append("{\"id\":1}"));
    QVERIFY(!store->readRunningSession());

    // One second over the allowed day. The write does not check this; the read does, and refuses
    // the session.
    b.plannedDurationSec = 86401;
    store->writeRunningSession(b, store->runningPath());
    drain(*store);
    QTest::ignoreMessage(QtCriticalMsg, "running.json не прошёл проверку достоверности, брошенная сессия не восстановлена");
    QVERIFY(!store->readRunningSession());
    // A refused file stays on disk; removing it takes the explicit discard below.
    QVERIFY(QFileInfo::exists(store->runningPath()));

    store->discardRunningFile();
    drain(*store);
    QVERIFY(!QFileInfo::exists(store->runningPath()));
}

void tst_StatsStore::rawSnapshotNeverOverwrites()
{
    auto store = makeStore();
    QVERIFY(store->writeRawSnapshot("first", "snap"));
    QTest::ignoreMessage(QtCriticalMsg, QRegularExpression("^не удалось сохранить snap: .+"));
    // A name already taken by other bytes is a failure, and the first content stays.
    QVERIFY(!store->writeRawSnapshot("second", "snap"));
    QCOMPARE(read(dir() + "/backups/snap.json"), QByteArray("first"));
    // The same bytes are kept already.
    QVERIFY(store->writeRawSnapshot("first", "snap"));

    // A named snapshot without a database writes nothing and says so.
    auto snapshot = [&](const QString &name) {
        // Stays false unless the queued block runs and the store reports a copy.
        bool written = false;
        // QVERIFY contains a plain return, which does not compile in a lambda that returns bool;
        // the inner lambda returns nothing. The snapshot runs on the store's own queue, in order
        // with its writes.
        [&] { QVERIFY(store->io()->sync([&] { written = store->writeBackupSnapshot(name); })); }();
        return written;
    };
    QVERIFY(!snapshot("sessions-before-import-5"));
    QVERIFY(!QFileInfo::exists(dir() + "/backups/sessions-before-import-5.json"));

    write(store->databasePath(), "{}");
    QVERIFY(snapshot("sessions-before-import-6"));
    // The copy is made from the file's bytes, not from sessions in memory.
    QCOMPARE(read(dir() + "/backups/sessions-before-import-6.json"), QByteArray("{}"));

    // A copy that cannot be written is reported as missing too.
    QVERIFY(QDir().mkpath(dir() + "/backups/sessions-before-import-7.json/x"));
    QTest::ignoreMessage(QtCriticalMsg, QRegularExpression("^не удалось записать снимок .+"));
    QVERIFY(!snapshot("sessions-before-import-7"));
}

// Of twelve daily backups the newest seven stay, 28 January to 3 February, and so do the older
// ones dated 1 December and 1 January; 25 to 27 January go. Age plays no part: on the test clock
// all are over a month old.
void tst_StatsStore::pruning()
{
    const QString b = dir() + "/backups/";
    QStringList days{"2023-12-01", "2024-01-01"};
    for (QDate d(2024, 1, 25); d <= QDate(2024, 2, 3); d = d.addDays(1))
        days << d.toString(Qt::ISODate);
    for (const QString &d : days)
        write(b + "sessions-" + d + ".json.z", "x");
    // The three highest numbers stay. 100 goes, and so does junk, which has no number to rank by.
    for (const char *n : {"100", "200", "300", "400", "junk"})
        write(b + "sessions-before-shrink-" + n + ".json.z", "x");
    // Snapshots of these three kinds are not thinned out, however many others there are.
    write(b + "sessions-before-import-1709632800.json", "x");
    write(b + "sessions-before-restore-import-1709632800.json", "x");
    write(b + "sessions-corrupt-1.json", "x");
    auto store = makeStore();
    // Pruning is called on the store's queue, where it cannot overlap a queued write.
    QVERIFY(store->io()->sync([&] { store->pruneBackups(); }));
    QStringList kept = QDir(b).entryList(QDir::Files, QDir::Name);
    QStringList expected{"sessions-2023-12-01.json.z", "sessions-2024-01-01.json.z"};
    for (QDate d(2024, 1, 28); d <= QDate(2024, 2, 3); d = d.addDays(1))
        expected << "sessions-" + d.toString(Qt::ISODate) + ".json.z";
    expected << "sessions-before-import-1709632800.json" << "sessions-before-restore-import-1709632800.json"
             << "sessions-before-shrink-200.json.z" << "sessions-before-shrink-300.json.z"
             << "sessions-before-shrink-400.json.z" << "sessions-corrupt-1.json";
    // The names were added group by group, while the listing comes sorted by name.
    expected.sort();
    QCOMPARE(kept, expected);
}

void tst_StatsStore::tombstoneOrder()
{
    QList<SessionTombstone> graves{grave(9, "2024-03-05T10:00:00Z"), grave(2, "2024-03-05T10:00:00Z"),
                                         grave(5, "2024-03-04T10:00:00Z")};
    // Earlier deletions come first. Ids 2 and 9 share a second, so the id decides between them and
    // the order does not depend on the input.
    StatsStore::sortTombstones(graves);
    QCOMPARE(graves[0].id, uuid(5));
    QCOMPARE(graves[1].id, uuid(2));
    QCOMPARE(graves[2].id, uuid(9));
}

// Provides a QCoreApplication without a GUI, whose event loop delivers the callbacks of save.
QTEST_GUILESS_MAIN(tst_StatsStore)
#include "tst_StatsStore.moc"
