#include "StatsDiskHelpers.h"
#include "StatsFixtures.h"
#include "StatsTestClock.h"
#include "StatsTestLog.h"
#include "TestSupport/FailingSystemCalls.h"

#include "Tavelune/Stats/RawDeflate.h"
#include "Tavelune/Stats/Stats.h"
#include "Tavelune/Stats/StatsStore.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Tavelune;
using namespace StatsFixtures;
using namespace StatsDiskHelpers;

namespace {

enum class Work { save, runningFile, dailyBackup, restore, salvage };

const QByteArray damaged = "{\"sessions\": [";
// Sessions 1 to 4 and 10 to 13 with zero bytes from session 12 on: what a
// launch salvages beside a backup of 1 to 4.
const QByteArray salvageable = [] {
    StatsFile file = StatsDiskHelpers::fileWith(4);
    file.sessions += StatsDiskHelpers::fileWith(4, 10).sessions;
    QByteArray text = *file.encode();
    const qsizetype at = text.indexOf(StatsTime::uuidText(StatsFixtures::uuid(12)).toLatin1());
    return text.left(at) + QByteArray(text.size() - at, '\0');
}();
const QString quarantined = QStringLiteral("sessions-corrupt-1709632800.json");
const QString todaysBackup = QStringLiteral("/backups/sessions-2024-03-05.json.z");

QByteArray inflated(const QByteArray &packed)
{
    QByteArray out;
    return RawDeflate::inflate(packed, 0, out, 1 << 24) > 0 ? out : QByteArray();
}

qsizetype sessionsIn(const QByteArray &bytes)
{
    const auto file = StatsFile::decode(bytes);
    return file ? qsizetype(file->sessions.size()) : -1;
}

QList<QUuid> idsIn(const QByteArray &bytes)
{
    QList<QUuid> ids;
    if (const auto file = StatsFile::decode(bytes))
        for (const auto &s : file->sessions)
            ids.append(s.id);
    std::sort(ids.begin(), ids.end());
    return ids;
}

QList<QUuid> ids(std::initializer_list<std::pair<int, int>> ranges)
{
    QList<QUuid> out;
    for (const auto &[first, last] : ranges)
        for (int n = first; n <= last; ++n)
            out.append(uuid(n));
    std::sort(out.begin(), out.end());
    return out;
}

// Refuses, while it lives, every new file under a "backups" folder with
// `error`, and every link into it with `linkError` (none: links are made), as
// a folder of another user, a read-only one or a full disk would.
struct BackupsRefused
{
    BackupsRefused(int error, int linkError)
    {
        s_error = error;
        s_linkError = linkError;
        Platform::AtomicFile::setSystemCalls(&calls);
    }
    ~BackupsRefused() { Platform::AtomicFile::setSystemCalls(nullptr); }

    static bool inBackups(const char *path) { return std::strstr(path, "/backups/"); }
    static const Platform::AtomicFile::SystemCalls &real()
    {
        return Platform::AtomicFile::SystemCalls::real();
    }
    static inline int s_error = 0;
    static inline int s_linkError = 0;
    static inline const Platform::AtomicFile::SystemCalls calls = [] {
        Platform::AtomicFile::SystemCalls made = real();
        made.open = [](const char *path, int flags, mode_t mode) {
            return inBackups(path) && (flags & O_CREAT) ? (errno = s_error, -1)
                                                        : real().open(path, flags, mode);
        };
        made.link = [](const char *from, const char *to) {
            return inBackups(to) && s_linkError ? (errno = s_linkError, -1) : real().link(from, to);
        };
        made.rename = [](const char *from, const char *to) {
            return inBackups(to) ? (errno = s_error, -1) : real().rename(from, to);
        };
        made.renameNoReplace = [](const char *from, const char *to) {
            return inBackups(to) ? (errno = s_error, -1) : real().renameNoReplace(from, to);
        };
        return made;
    }();
};

// The copies kept of texts the reader could not take whole, in the backups
// and beside the database, by name.
QStringList keptCopies(const QString &dir)
{
    QStringList copies;
    for (const QString &name :
        QDir(dir + "/backups").entryList({ "sessions-before-lenient-drop-*" }, QDir::Files, QDir::Name))
        copies.append("backups/" + name);
    for (const QString &name : QDir(dir).entryList({ "sessions-corrupt-*" }, QDir::Files, QDir::Name))
        copies.append(name);
    return copies;
}

// A database of eight sessions, saved once (so that today's backup holds it),
// then cut in half behind the store's back.
QByteArray cutInHalfAfterASave(StatsStore &store, const QString &db)
{
    write(db, *fileWith(8).encode());
    store.load();
    store.save(fileWith(8));
    drain(store);
    const QByteArray full = read(db);
    const QByteArray half = full.left(full.size() / 2);
    write(db, half);
    return half;
}

QStringList quarantinedCopies(const QString &dir)
{
    return QDir(dir).entryList({ "sessions-corrupt-*" }, QDir::AllEntries | QDir::System, QDir::Name);
}

QStringList lenientCopies(const QString &dir)
{
    return QDir(dir + "/backups").entryList({ "sessions-before-lenient-drop-*" }, QDir::Files, QDir::Name);
}

// The text of a database, changed as a hand edit or another program might.
QByteArray edited(const Tavelune::StatsFile &file, const std::function<void(QJsonObject &)> &change)
{
    QJsonObject object = QJsonDocument::fromJson(*file.encode()).object();
    change(object);
    return QJsonDocument(object).toJson();
}

} // namespace

// What stands at the store's paths, and what the system calls of its writes
// do: nothing may cost a stored session or be taken as an empty database.
class tst_StatsStoreFaults : public QObject
{
    Q_OBJECT
    StatsTestClock m_clock;
    std::unique_ptr<QTemporaryDir> m_tmp;
    QString dir() const { return m_tmp->path() + "/db"; }
    QString db() const { return dir() + "/sessions.json"; }
    std::shared_ptr<StatsStore> makeStore() { return StatsStore::make(dir(), m_clock.clock()); }
    // Writes a database of a newer schema with three sessions, as a newer
    // program lays it out, its bytes into `bytes`, whose snapshot cannot be
    // written: a folder takes its name.
    bool writeNewerWithSnapshotNameTaken(QByteArray &bytes)
    {
        StatsFile newer = fileWith(3);
        newer.schemaVersion = 2;
        bytes = QJsonDocument::fromJson(*newer.encode()).toJson();
        write(db(), bytes);
        return QDir().mkpath(dir() + "/backups/sessions-before-lenient-drop-schema2.json/taken");
    }

private slots:
    void init();
    void eachFailedCallLosesNothing_data();
    void eachFailedCallLosesNothing();
    void oddEntryAtTheDatabaseIsMovedAside_data();
    void oddEntryAtTheDatabaseIsMovedAside();
    void saveNeverWritesThroughALink();
    void oddEntryAtSaveIsMovedAside_data();
    void oddEntryAtSaveIsMovedAside();
    void unsyncedRawSnapshotIsReported();
    void unsyncedQuarantineCopyCounts();
    void unsyncedKeptDatabaseIsReported();
    void damagedDatabaseAtSaveIsKeptAside();
    void contentNotTakenWholeIsKeptOnce_data();
    void contentNotTakenWholeIsKeptOnce();
    void readablePartOfADamagedDatabaseIsMergedIn_data();
    void readablePartOfADamagedDatabaseIsMergedIn();
    void oldQuarantinedCopiesArePruned();
    void damagedDatabaseThatCannotBeKeptFailsTheSave();
    void restoreTakesRegularFilesOnly();
    void missingDatabaseBesideBackupsIsRestored();
    void takenQuarantineNameGetsACounter();
    void unsyncedQuarantineIsReportedAndNotCopied();
    void lenientSnapshotThatCannotBeWrittenKeepsTheFile();
    void leftoversAreRemovedAtLoad();
    void unusableDailyBackupIsMadeAgain();
    void unsafeFolderIsNotUsed_data();
    void unsafeFolderIsNotUsed();
    void backupsFolderThatCannotBeWrittenStopsNoSave_data();
    void backupsFolderThatCannotBeWrittenStopsNoSave();
    void textThatCannotBeKeptAnywhereIsNotReplaced();
    void keptCopiesAreFewAndDistinct_data();
    void keptCopiesAreFewAndDistinct();
};

void tst_StatsStoreFaults::init()
{
    m_tmp = std::make_unique<QTemporaryDir>();
    m_clock.set(QDateTime(QDate(2024, 3, 5), QTime(10, 0), Qt::UTC));
    qputenv("TZ", "UTC");
}

void tst_StatsStoreFaults::eachFailedCallLosesNothing_data()
{
    QTest::addColumn<Work>("work");
    QTest::addColumn<int>("error");
    for (const auto &[name, work] : { std::pair { "save", Work::save }, { "running file", Work::runningFile },
             { "daily backup", Work::dailyBackup }, { "restore", Work::restore },
             { "salvage", Work::salvage } }) {
        QTest::addRow("%s, ENOSPC", name) << work << ENOSPC;
        QTest::addRow("%s, EIO", name) << work << EIO;
    }
}

// Fails the first, second, ... system call of the work until the work no
// longer reaches the failing call; after each run the files hold the old
// content or the complete new one, and the next launch has every session.
void tst_StatsStoreFaults::eachFailedCallLosesNothing()
{
    QFETCH(Work, work);
    QFETCH(int, error);
    const QByteArray three = *fileWith(3).encode();
    const QByteArray four = *fileWith(4).encode();
    for (int call = 0;; ++call) {
        init();
        const QString at = QStringLiteral("call %1").arg(call);
        const bool launch = work == Work::restore || work == Work::salvage;
        write(db(), work == Work::restore ? damaged : work == Work::salvage ? salvageable : three);
        if (work == Work::save)
            write(dir() + "/backups/sessions-2024-03-05.json", three);
        if (launch)
            write(dir() + "/backups/good.json", four);
        auto store = makeStore();
        if (!launch)
            store->load();
        if (work == Work::runningFile) {
            store->writeRunningSession(session(1), store->runningPath());
            drain(*store);
        }
        bool failed = false;
        StatsFile loaded;
        {
            FailingSystemCalls failing(call, error);
            switch (work) {
            case Work::save:
            case Work::dailyBackup:
                store->save(fileWith(4));
                break;
            case Work::runningFile:
                store->writeRunningSession(session(2), store->runningPath());
                break;
            case Work::restore:
            case Work::salvage:
                loaded = store->load();
                break;
            }
            drain(*store);
            failed = failing.failed();
        }

        switch (work) {
        case Work::save:
        case Work::dailyBackup: {
            const qsizetype now = sessionsIn(read(db()));
            QVERIFY2(now == 3 || now == 4, qPrintable(at));
            if (store->lastDatabaseWriteSucceeded())
                QCOMPARE(now, 4);
            if (work == Work::dailyBackup) {
                const QByteArray backup = read(dir() + todaysBackup);
                QVERIFY2(backup.isEmpty() || inflated(backup) == three, qPrintable(at));
                // A backup that did not come about is made by the next save.
                store->save(fileWith(4));
                drain(*store);
                QVERIFY2(sessionsIn(inflated(read(dir() + todaysBackup))) >= 3, qPrintable(at));
            }
            break;
        }
        case Work::runningFile: {
            const auto running = store->readRunningSession();
            QVERIFY2(running && (running->id == uuid(1) || running->id == uuid(2)), qPrintable(at));
            if (store->lastRunningWriteSucceeded())
                QCOMPARE(running->id, uuid(2));
            break;
        }
        case Work::restore: {
            QCOMPARE(loaded.sessions.size(), 4);
            const QByteArray now = read(db());
            const QStringList copies = quarantinedCopies(dir());
            const bool keptAside = std::any_of(copies.begin(), copies.end(),
                [&](const QString &name) { return read(dir() + u'/' + name) == damaged; });
            QVERIFY2(now == damaged || (now == four && keptAside), qPrintable(at));
            break;
        }
        case Work::salvage: {
            // One write puts the backup and the salvage in place, or the
            // damaged file stays to be salvaged again at the next launch.
            const QList<QUuid> salvaged = ids({ { 1, 4 }, { 10, 11 } });
            QCOMPARE(idsIn(*loaded.encode()), salvaged);
            const QByteArray now = read(dir() + "/sessions.json");
            QVERIFY2(now == salvageable || idsIn(now) == salvaged, qPrintable(at));
            break;
        }
        }
        store.reset();
        if (work == Work::salvage)
            QVERIFY2(idsIn(*makeStore()->load().encode()) == ids({ { 1, 4 }, { 10, 11 } }), qPrintable(at));
        else
            QVERIFY2(
                makeStore()->load().sessions.size() >= (work == Work::restore ? 4u : 3u), qPrintable(at));
        if (!failed) {
            QVERIFY2(call >= 8, "every call of the work was walked");
            break;
        }
    }
}

void tst_StatsStoreFaults::oddEntryAtTheDatabaseIsMovedAside_data()
{
    QTest::addColumn<QString>("kind");
    for (const char *kind : { "link to a file with sessions", "link to a device", "dangling link", "folder",
             "FIFO", "sparse 2 GB file" })
        QTest::newRow(kind) << QString::fromLatin1(kind);
}

// Anything at "sessions.json" that is not a readable regular file is moved
// aside as it is, and the newest backup takes its place.
void tst_StatsStoreFaults::oddEntryAtTheDatabaseIsMovedAside()
{
    QFETCH(QString, kind);
    const QByteArray good = *fileWith(2).encode();
    write(dir() + "/backups/good.json", good);
    const QString elsewhere = m_tmp->path() + "/elsewhere.json";
    const QByteArray five = *fileWith(5, 10).encode();
    write(elsewhere, five);
    const QByteArray path = QFile::encodeName(db());
    if (kind == "link to a file with sessions")
        QVERIFY(QFile::link(elsewhere, db()));
    else if (kind == "link to a device")
        QVERIFY(QFile::link("/dev/null", db()));
    else if (kind == "dangling link")
        QVERIFY(QFile::link(m_tmp->path() + "/nowhere", db()));
    else if (kind == "folder")
        QVERIFY(QDir().mkpath(db() + "/inside"));
    else if (kind == "FIFO")
        QCOMPARE(::mkfifo(path.constData(), 0600), 0);
    else {
        QFile sparse(db());
        QVERIFY(sparse.open(QIODevice::WriteOnly));
        QVERIFY(sparse.resize(qint64(2) << 30));
    }
    struct stat before;
    QCOMPARE(::lstat(path.constData(), &before), 0);

    QTest::ignoreMessage(QtCriticalMsg,
        QRegularExpression("^sessions\\.json не читается.*, файл уведён в " + quarantined + "$"));
    QTest::ignoreMessage(QtInfoMsg, "база восстановлена из снимка good.json, записей 2");
    auto store = makeStore();
    QCOMPARE(store->load().sessions.size(), 2);
    QCOMPARE(read(db()), good);
    QVERIFY(QFileInfo(db()).isFile() && !QFileInfo(db()).isSymLink());
    struct stat after;
    QCOMPARE(::lstat(QFile::encodeName(dir() + u'/' + quarantined).constData(), &after), 0);
    QCOMPARE(after.st_ino, before.st_ino);
    QCOMPARE(read(elsewhere), five);

    store->save(fileWith(3));
    drain(*store);
    QVERIFY(store->lastDatabaseWriteSucceeded());
    QCOMPARE(sessionsIn(read(db())), 3);
    QCOMPARE(read(elsewhere), five);
}

void tst_StatsStoreFaults::saveNeverWritesThroughALink()
{
    auto store = makeStore();
    store->load();
    const QString elsewhere = m_tmp->path() + "/elsewhere.json";
    const QByteArray five = *fileWith(5, 10).encode();
    write(elsewhere, five);
    QDir().mkpath(dir());
    QVERIFY(QFile::link(elsewhere, db()));
    store->save(fileWith(1));
    drain(*store);
    QVERIFY(store->lastDatabaseWriteSucceeded());
    QCOMPARE(read(elsewhere), five);
    QVERIFY(QFileInfo(db()).isFile() && !QFileInfo(db()).isSymLink());
    QVERIFY(QFileInfo(dir() + u'/' + quarantined).isSymLink());
}

void tst_StatsStoreFaults::oddEntryAtSaveIsMovedAside_data()
{
    QTest::addColumn<QString>("kind");
    for (const char *kind : { "FIFO", "link", "folder" })
        QTest::newRow(kind) << QString::fromLatin1(kind);
}

// Something put at "sessions.json" while the program runs is moved aside as it
// is by the next save, which writes the sessions held in memory.
void tst_StatsStoreFaults::oddEntryAtSaveIsMovedAside()
{
    QFETCH(QString, kind);
    auto store = makeStore();
    store->load();
    store->save(fileWith(4));
    drain(*store);
    QVERIFY(QFile::remove(db()));
    const QByteArray path = QFile::encodeName(db());
    if (kind == "FIFO")
        QCOMPARE(::mkfifo(path.constData(), 0600), 0);
    else if (kind == "link")
        QVERIFY(QFile::link(m_tmp->path() + "/nowhere", db()));
    else
        QVERIFY(QDir().mkpath(db() + "/inside"));
    struct stat before;
    QCOMPARE(::lstat(path.constData(), &before), 0);

    QTest::ignoreMessage(
        QtCriticalMsg, qPrintable("sessions.json не читается перед записью, файл уведён в " + quarantined));
    store->save(fileWith(4));
    drain(*store);
    QVERIFY(store->lastDatabaseWriteSucceeded());
    QVERIFY(QFileInfo(db()).isFile() && !QFileInfo(db()).isSymLink());
    QCOMPARE(idsIn(read(db())), ids({ { 1, 4 } }));
    struct stat after;
    QCOMPARE(::lstat(QFile::encodeName(dir() + u'/' + quarantined).constData(), &after), 0);
    QCOMPARE(after.st_ino, before.st_ino);
    store.reset();
    QCOMPARE(makeStore()->load().sessions.size(), 4);
}

// A raw snapshot written whole whose folder then fails to sync is said.
void tst_StatsStoreFaults::unsyncedRawSnapshotIsReported()
{
    StatsFile newer = fileWith(3);
    newer.schemaVersion = 2;
    const QByteArray newerBytes = QJsonDocument::fromJson(*newer.encode()).toJson();
    write(db(), newerBytes);
    auto store = makeStore();
    {
        // The snapshot's calls: open, write, fdatasync, close, link, then the folder's open and fsync.
        FailingSystemCalls failing(6, EIO);
        QTest::ignoreMessage(QtCriticalMsg,
            QRegularExpression(
                "^sessions-before-lenient-drop-schema2 сохранён, но папка не записана на диск: .+"));
        QCOMPARE(store->load().sessions.size(), 3);
        QVERIFY(failing.failed());
    }
    QCOMPARE(read(dir() + "/backups/sessions-before-lenient-drop-schema2.json"), newerBytes);
}

// The damaged file cannot be linked, so its bytes are copied; the copy stands
// whole though the folder does not sync: the file counts as kept aside, that
// is said, and the backup is restored.
void tst_StatsStoreFaults::unsyncedQuarantineCopyCounts()
{
    write(db(), damaged);
    write(dir() + "/backups/good.json", *fileWith(1).encode());
    static const Platform::AtomicFile::SystemCalls unsyncedCopy = [] {
        Platform::AtomicFile::SystemCalls calls = Platform::AtomicFile::SystemCalls::real();
        calls.link = [](const char *from, const char *to) {
            return std::strstr(from, "/sessions.json")
                ? (errno = EPERM, -1)
                : Platform::AtomicFile::SystemCalls::real().link(from, to);
        };
        calls.fsync = [](int) { return errno = EIO, -1; };
        return calls;
    }();
    Platform::AtomicFile::setSystemCalls(&unsyncedCopy);
    QTest::ignoreMessage(
        QtCriticalMsg, QRegularExpression("^" + quarantined + " уведён, но папка не записана на диск: .+"));
    const StatsFile loaded = makeStore()->load();
    Platform::AtomicFile::setSystemCalls(nullptr);
    QCOMPARE(loaded.sessions.size(), 1);
    QCOMPARE(quarantinedCopies(dir()), QStringList { quarantined });
    QCOMPARE(read(dir() + u'/' + quarantined), damaged);
}

void tst_StatsStoreFaults::unsyncedKeptDatabaseIsReported()
{
    QByteArray newerBytes;
    QVERIFY(writeNewerWithSnapshotNameTaken(newerBytes));
    auto store = makeStore();
    {
        // The second name's calls: the link, then the folder's open and fsync.
        FailingSystemCalls failing(2, EIO);
        QTest::ignoreMessage(QtCriticalMsg,
            QRegularExpression(
                "^sessions\\.json сохранён как backups/sessions-before-lenient-drop-schema2-1\\.json, "
                "но папка не записана на диск: .+"));
        QCOMPARE(store->load().sessions.size(), 3);
        QVERIFY(failing.failed());
    }
    QCOMPARE(read(dir() + "/backups/sessions-before-lenient-drop-schema2-1.json"), newerBytes);
}

// A database damaged while the program runs is kept aside by the next save,
// which merges the newest good backup with what it holds in memory.
void tst_StatsStoreFaults::damagedDatabaseAtSaveIsKeptAside()
{
    auto store = makeStore();
    const QByteArray half = cutInHalfAfterASave(*store, db());

    QTest::ignoreMessage(
        QtCriticalMsg, qPrintable("sessions.json не читается перед записью, файл уведён в " + quarantined));
    QTest::ignoreMessage(QtInfoMsg, "запись сливается со снимком sessions-2024-03-05.json.z, записей 8");
    store->save(fileWith(4, 20));
    drain(*store);
    QVERIFY(store->lastDatabaseWriteSucceeded());
    QCOMPARE(read(dir() + u'/' + quarantined), half);
    QCOMPARE(idsIn(read(db())), ids({ { 1, 8 }, { 20, 23 } }));

    // Without a good backup the copy in memory is written with the sessions
    // read whole from the damaged bytes, which are still kept.
    QVERIFY(QDir(dir() + "/backups").removeRecursively());
    write(db(), half);
    QTest::ignoreMessage(QtCriticalMsg,
        qPrintable(
            "sessions.json не читается перед записью, файл уведён в sessions-corrupt-1709632800-1.json"));
    store->save(fileWith(2, 30));
    drain(*store);
    QVERIFY(store->lastDatabaseWriteSucceeded());
    QCOMPARE(read(dir() + "/sessions-corrupt-1709632800-1.json"), half);
    QCOMPARE(idsIn(read(db())), ids({ { 1, 3 }, { 30, 31 } }));
}

void tst_StatsStoreFaults::contentNotTakenWholeIsKeptOnce_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<bool>("kept");
    QTest::addColumn<QList<QUuid>>("written"); // what the save leaves, with sessions 1 and 2 in memory
    const StatsFile three = fileWith(3);
    QTest::newRow("a key of no database")
        << edited(three, [](QJsonObject &o) { o.insert("notes", "mine"); }) << true << ids({ { 1, 3 } });
    QTest::newRow("schema version as text")
        << edited(three, [](QJsonObject &o) { o.insert("schemaVersion", "1"); }) << true << ids({ { 1, 3 } });
    QTest::newRow("sessions given twice")
        << "{\"sessions\": " + sessionsArray(fileWith(1, 7)) + ", \"sessions\": " + sessionsArray(three) + "}"
        << true << ids({ { 1, 3 } });
    QTest::newRow("a record dropped") << edited(three, [](QJsonObject &o) {
        QJsonArray sessions = o.value("sessions").toArray();
        sessions.append(5);
        o.insert("sessions", sessions);
    }) << true << ids({ { 1, 3 } });
    // Taken whole: an older writer's file without the later lists, and the store's own.
    QTest::newRow("sessions alone") << edited(three, [](QJsonObject &o) {
        o.remove("projects");
        o.remove("tombstones");
        o.remove("schemaVersion");
    }) << false << ids({ { 1, 3 } });
    QTest::newRow("as the store writes it") << *three.encode() << false << ids({ { 1, 3 } });
}

// Content the reader could not take whole is kept in the backups before the
// first write replaces it: once, whether it was there at launch or put there
// while the program runs; a file taken whole is never copied.
void tst_StatsStoreFaults::contentNotTakenWholeIsKeptOnce()
{
    QFETCH(QByteArray, text);
    QFETCH(bool, kept);
    QFETCH(QList<QUuid>, written);
    for (const bool atLaunch : { true, false }) {
        init();
        const char *const when = atLaunch ? "at launch" : "while running";
        auto store = makeStore();
        if (atLaunch) {
            write(db(), text);
            store->load();
        } else {
            store->load();
            store->save(fileWith(2));
            drain(*store);
            write(db(), text);
        }
        m_clock.advance(60'000);
        store->save(fileWith(2));
        drain(*store);
        m_clock.advance(60'000);
        store->save(fileWith(2));
        drain(*store);
        QVERIFY2(store->lastDatabaseWriteSucceeded(), when);
        QCOMPARE(idsIn(read(db())), written);
        const QStringList copies = lenientCopies(dir());
        QVERIFY2(copies.size() == (kept ? 1 : 0), qPrintable(copies.join(u' ') + u' ' + when));
        if (kept)
            QCOMPARE(read(dir() + "/backups/" + copies.first()), text);
    }
}

void tst_StatsStoreFaults::readablePartOfADamagedDatabaseIsMergedIn_data()
{
    QTest::addColumn<bool>("atLaunch");
    QTest::newRow("at launch") << true;
    QTest::newRow("at save") << false;
}

// A whole database followed by zero bytes, as a power cut can leave it: the
// sessions it holds are merged with the newest backup's, a deletion it records
// included, and the damaged file is still kept aside.
void tst_StatsStoreFaults::readablePartOfADamagedDatabaseIsMergedIn()
{
    QFETCH(bool, atLaunch);
    write(dir() + "/backups/sessions-2024-03-04.json.z", *RawDeflate::compress(*fileWith(5).encode()));
    StatsFile newer = fileWith(9).merged({});
    newer.tombstones.push_back(grave(2, "2024-03-05T09:00:00Z"));
    newer = newer.merged({});
    const QByteArray damagedBytes = *newer.encode() + QByteArray(4096, '\0');
    const QList<QUuid> expected = ids({ { 1, 1 }, { 3, 9 } });

    auto store = makeStore();
    if (atLaunch) {
        write(db(), damagedBytes);
        QTest::ignoreMessage(
            QtInfoMsg, "из повреждённого sessions.json взято записей: сессий 8, проектов 0, удалений 1");
        QList<QUuid> loaded;
        for (const auto &s : store->load().sessions)
            loaded.append(s.id);
        std::sort(loaded.begin(), loaded.end());
        QCOMPARE(loaded, expected);
        QCOMPARE(idsIn(read(db())), expected);
        QCOMPARE(store->lastWrittenSessionCount(), 8);
    } else {
        store->load();
        write(db(), damagedBytes);
        store->save(fileWith(1, 20));
        drain(*store);
        QVERIFY(store->lastDatabaseWriteSucceeded());
        QCOMPARE(idsIn(read(db())), ids({ { 1, 1 }, { 3, 9 }, { 20, 20 } }));
    }
    QCOMPARE(quarantinedCopies(dir()), QStringList { quarantined });
    QCOMPARE(read(dir() + u'/' + quarantined), damagedBytes);
}

// A save keeps the newest quarantined copies, as many as before-shrink
// snapshots, and leaves names of another form alone.
void tst_StatsStoreFaults::oldQuarantinedCopiesArePruned()
{
    for (const char *name : { "100", "200", "200-1", "300", "50-7", "notes" })
        write(dir() + "/sessions-corrupt-" + name + ".json", "x");
    write(db(), *fileWith(1).encode());
    auto store = makeStore();
    store->load();
    store->save(fileWith(1));
    drain(*store);
    QCOMPARE(quarantinedCopies(dir()),
        (QStringList { "sessions-corrupt-200-1.json", "sessions-corrupt-200.json",
            "sessions-corrupt-300.json", "sessions-corrupt-notes.json" }));
}

void tst_StatsStoreFaults::damagedDatabaseThatCannotBeKeptFailsTheSave()
{
    auto store = makeStore();
    const QByteArray half = cutInHalfAfterASave(*store, db());

    // Neither a second name nor a copy can be made for the damaged file.
    static const Platform::AtomicFile::SystemCalls noSecondName = [] {
        Platform::AtomicFile::SystemCalls calls = Platform::AtomicFile::SystemCalls::real();
        calls.link = [](const char *, const char *) { return errno = EPERM, -1; };
        calls.open = [](const char *path, int flags, mode_t mode) {
            return std::strstr(path, "sessions-corrupt")
                ? (errno = EACCES, -1)
                : Platform::AtomicFile::SystemCalls::real().open(path, flags, mode);
        };
        return calls;
    }();
    Platform::AtomicFile::setSystemCalls(&noSecondName);
    QTest::ignoreMessage(
        QtCriticalMsg, QRegularExpression("^не удалось записать sessions-corrupt-1709632800\\.json: .+"));
    QTest::ignoreMessage(QtCriticalMsg, "sessions.json не читается и не уводится в сторону, запись отменена");
    QTest::ignoreMessage(QtCriticalMsg, QRegularExpression("^не удалось записать .*/sessions\\.json: .+"));
    store->save(fileWith(4, 20));
    drain(*store);
    Platform::AtomicFile::setSystemCalls(nullptr);
    QVERIFY(!store->lastDatabaseWriteSucceeded());
    QCOMPARE(read(db()), half);
    QVERIFY(quarantinedCopies(dir()).isEmpty());
}

void tst_StatsStoreFaults::restoreTakesRegularFilesOnly()
{
    const QByteArray good = *fileWith(2).encode();
    write(dir() + "/backups/good.json", good);
    QCOMPARE(::mkfifo(QFile::encodeName(dir() + "/backups/sessions-2024-03-04.json").constData(), 0600), 0);
    QVERIFY(QFile::link(dir() + "/backups/good.json", dir() + "/backups/sessions-2024-03-03.json"));
    QFile big(dir() + "/backups/sessions-2024-03-02.json.z");
    QVERIFY(big.open(QIODevice::WriteOnly) && big.resize(StatsStore::maxSnapshotBytes + 1));
    big.close();
    write(db(), damaged);
    auto store = makeStore();
    QStringList listed = store->listBackups();
    listed.sort();
    QCOMPARE(listed, (QStringList { dir() + "/backups/good.json", big.fileName() }));
    QCOMPARE(store->load().sessions.size(), 2);
    QCOMPARE(read(db()), good);
}

void tst_StatsStoreFaults::missingDatabaseBesideBackupsIsRestored()
{
    const QByteArray good = *fileWith(4).encode();
    write(dir() + "/backups/sessions-2024-03-04.json.z", *RawDeflate::compress(good));
    QTest::ignoreMessage(QtCriticalMsg, "sessions.json нет, но есть снимки — восстанавливаем");
    QTest::ignoreMessage(QtInfoMsg, "база восстановлена из снимка sessions-2024-03-04.json.z, записей 4");
    auto store = makeStore();
    QCOMPARE(store->load().sessions.size(), 4);
    QCOMPARE(read(db()), good);
    QCOMPARE(store->lastWrittenSessionCount(), 4);
}

void tst_StatsStoreFaults::takenQuarantineNameGetsACounter()
{
    write(dir() + u'/' + quarantined, "an earlier damaged file");
    write(dir() + "/sessions-corrupt-1709632800-1.json", "and another");
    write(db(), damaged);
    write(dir() + "/backups/good.json", *fileWith(1).encode());
    QCOMPARE(makeStore()->load().sessions.size(), 1);
    QCOMPARE(read(dir() + u'/' + quarantined), QByteArray("an earlier damaged file"));
    QCOMPARE(read(dir() + "/sessions-corrupt-1709632800-1.json"), QByteArray("and another"));
    QCOMPARE(read(dir() + "/sessions-corrupt-1709632800-2.json"), damaged);
}

// The quarantine's second name is made, then the folder sync fails: that is
// said, and the damaged bytes stay under the one name, not copied again.
void tst_StatsStoreFaults::unsyncedQuarantineIsReportedAndNotCopied()
{
    write(db(), damaged);
    write(dir() + "/backups/good.json", *fileWith(1).encode());
    auto store = makeStore();
    StatsFile loaded;
    {
        // The calls of the quarantine: the link, then the folder's open and fsync.
        FailingSystemCalls failing(2, EIO);
        QTest::ignoreMessage(QtCriticalMsg,
            QRegularExpression("^" + quarantined + " уведён, но папка не записана на диск: .+"));
        loaded = store->load();
        QVERIFY(failing.failed());
    }
    QCOMPARE(loaded.sessions.size(), 1);
    QCOMPARE(quarantinedCopies(dir()), QStringList { quarantined });
    QCOMPARE(read(dir() + u'/' + quarantined), damaged);
}

// The snapshot of a file the decoder did not take whole cannot be written:
// the file itself gets a second name in the backups before any save replaces it.
void tst_StatsStoreFaults::lenientSnapshotThatCannotBeWrittenKeepsTheFile()
{
    QByteArray newerBytes;
    QVERIFY(writeNewerWithSnapshotNameTaken(newerBytes));
    auto store = makeStore();
    QTest::ignoreMessage(
        QtCriticalMsg, QRegularExpression("^не удалось сохранить sessions-before-lenient-drop-schema2: .+"));
    QTest::ignoreMessage(
        QtInfoMsg, "sessions.json сохранён как backups/sessions-before-lenient-drop-schema2-1.json");
    QCOMPARE(store->load().sessions.size(), 3);
    store->save(fileWith(4));
    drain(*store);
    QCOMPARE(read(dir() + "/backups/sessions-before-lenient-drop-schema2-1.json"), newerBytes);
}

void tst_StatsStoreFaults::leftoversAreRemovedAtLoad()
{
    write(db(), *fileWith(1).encode());
    write(dir() + "/.sessions.json.tmp-AbCd1234", "half");
    write(dir() + "/backups/.incoming-Ab12Cd", "half");
    write(dir() + "/backups/.sessions-2024-03-05.json.z.tmp-XyZ98765", "half");
    QCOMPARE(makeStore()->load().sessions.size(), 1);
    QCOMPARE(QDir(dir()).entryList(QDir::Files | QDir::Hidden), QStringList { "sessions.json" });
    QVERIFY(QDir(dir() + "/backups").isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));
}

void tst_StatsStoreFaults::unusableDailyBackupIsMadeAgain()
{
    const QByteArray three = *fileWith(3).encode();
    write(db(), three);
    write(dir() + todaysBackup, "");
    write(dir() + "/backups/sessions-2024-03-05.json", "{\"sessions\"");
    auto store = makeStore();
    store->load();
    store->save(fileWith(4));
    drain(*store);
    QCOMPARE(inflated(read(dir() + todaysBackup)), three);
    QVERIFY(!QFileInfo::exists(dir() + "/backups/sessions-2024-03-05.json"));
}

void tst_StatsStoreFaults::unsafeFolderIsNotUsed_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("writable by others") << "writable by others";
    QTest::newRow("link to a folder writable by others") << "link";
    QTest::newRow("another user's") << "another user's";
}

void tst_StatsStoreFaults::unsafeFolderIsNotUsed()
{
    QFETCH(QString, kind);
    const QString open = m_tmp->path() + "/open";
    QVERIFY(QDir().mkpath(open));
    QString folder = open;
    if (kind == "another user's") {
        if (::getuid() != 0)
            QSKIP("giving a folder to another user needs root");
        QCOMPARE(::chown(QFile::encodeName(open).constData(), 65534, 65534), 0);
    } else {
        QCOMPARE(::chmod(QFile::encodeName(open).constData(), 0777), 0);
    }
    if (kind == "link") {
        folder = m_tmp->path() + "/link";
        QVERIFY(QFile::link(open, folder));
    }
    qputenv("TMPDIR", QFile::encodeName(m_tmp->path()));
    QTest::ignoreMessage(QtCriticalMsg, QRegularExpression("^папка .* статистика пишется в .+"));
    auto store = StatsStore::make(folder, m_clock.clock());
    qunsetenv("TMPDIR");
    QVERIFY(store->dir() != folder);
    QVERIFY(store->dir().startsWith(m_tmp->path()));
    store->load();
    store->save(fileWith(1));
    drain(*store);
    QVERIFY(store->lastDatabaseWriteSucceeded());
    QVERIFY(QDir(open).isEmpty());
    QCOMPARE(sessionsIn(read(store->databasePath())), 1);
}

void tst_StatsStoreFaults::backupsFolderThatCannotBeWrittenStopsNoSave_data()
{
    QTest::addColumn<QString>("folder");
    QTest::addColumn<bool>("otherShape");
    for (const char *folder :
        { "a link to a drive not mounted", "read-only", "another user's", "on a full disk" })
        for (const bool otherShape : { false, true })
            QTest::addRow("%s, %s", folder, otherShape ? "database of another shape" : "database as written")
                << QString::fromLatin1(folder) << otherShape;
}

// While "backups" cannot be written, each of three launches finishes two
// sessions and saves them: the outage is logged once a launch, a text of another shape is
// kept beside the database before the first save replaces it, and once the
// folder is repaired every session is still there.
void tst_StatsStoreFaults::backupsFolderThatCannotBeWrittenStopsNoSave()
{
    QFETCH(QString, folder);
    QFETCH(bool, otherShape);
    const QByteArray text = otherShape
        ? edited(fileWith(3), [](QJsonObject &o) { o.insert("notes", "mine"); })
        : *fileWith(3).encode();
    write(db(), text);
    const QString backups = dir() + "/backups";
    const QString unmounted = m_tmp->path() + "/unmounted/backups";
    int error = EACCES;
    if (folder.startsWith("a link")) {
        QVERIFY(QFile::link(unmounted, backups));
        error = 0;
    } else {
        QVERIFY(QDir().mkpath(backups));
        if (folder == "read-only")
            QCOMPARE(::chmod(QFile::encodeName(backups).constData(), 0500), 0);
        else if (folder == "another user's" && ::getuid() == 0)
            QCOMPARE(::chown(QFile::encodeName(backups).constData(), 65534, 65534), 0);
        else if (folder == "on a full disk")
            error = ENOSPC;
    }

    QList<QUuid> recorded = ids({ { 1, 3 } });
    {
        StatsTestLog log;
        // Root writes a folder whatever its mode; a full disk of its own takes
        // no link from the database's disk.
        std::optional<BackupsRefused> refused;
        if (error)
            refused.emplace(error, error == ENOSPC ? EXDEV : error);
        for (int launch = 0; launch < 3; ++launch) {
            m_clock.advance(86'400'000);
            Stats model(Stats::Environment { dir(), m_clock.clock(), {} });
            model.recoverAbandonedSession(true, false, *m_clock.time);
            for (const SessionType type : { SessionType::work, SessionType::break_ }) {
                model.beginSession(type, 300);
                m_clock.advance(300'000);
                model.finishRunningSession(300, SessionStopReason::auto_);
                drain(model.store());
                QVERIFY(model.store().lastDatabaseWriteSucceeded());
                recorded.append(*model.lastFinishedSessionId());
                QCOMPARE(idsIn(read(db())).size(), recorded.size());
                QVERIFY(!QFileInfo::exists(model.store().runningPath()));
                QCoreApplication::processEvents();
            }
            QCOMPARE(log.take("backups").size(), 1);
        }
    }
    if (folder.startsWith("a link"))
        QVERIFY(QDir().mkpath(unmounted));
    else
        QCOMPARE(::chmod(QFile::encodeName(backups).constData(), 0700), 0);

    m_clock.advance(86'400'000);
    Stats repaired(Stats::Environment { dir(), m_clock.clock(), {} });
    std::sort(recorded.begin(), recorded.end());
    QCOMPARE(idsIn(*repaired.file().encode()), recorded);
    QCOMPARE(idsIn(read(db())), recorded);
    const QStringList copies = keptCopies(dir());
    if (otherShape)
        QVERIFY(std::any_of(copies.begin(), copies.end(),
            [&](const QString &name) { return read(dir() + u'/' + name) == text; }));
    else
        QVERIFY2(copies.isEmpty(), qPrintable(copies.join(u' ')));
}

// A text of another shape that can be kept neither in the backups nor beside
// the database is left in place: the save is refused and the running file
// stays for the next launch.
void tst_StatsStoreFaults::textThatCannotBeKeptAnywhereIsNotReplaced()
{
    const QByteArray text = edited(fileWith(3), [](QJsonObject &o) { o.insert("notes", "mine"); });
    write(db(), text);
    QVERIFY(QDir().mkpath(dir() + "/backups"));
    static const Platform::AtomicFile::SystemCalls nowhere = [] {
        Platform::AtomicFile::SystemCalls calls = Platform::AtomicFile::SystemCalls::real();
        calls.link = [](const char *, const char *) { return errno = ENOSPC, -1; };
        calls.open = [](const char *path, int flags, mode_t mode) {
            return (flags & O_CREAT) && !std::strstr(path, "running.json")
                ? (errno = ENOSPC, -1)
                : Platform::AtomicFile::SystemCalls::real().open(path, flags, mode);
        };
        return calls;
    }();
    auto store = makeStore();
    Platform::AtomicFile::setSystemCalls(&nowhere);
    QCOMPARE(store->load().sessions.size(), 3);
    store->writeRunningSession(session(7), store->runningPath());
    store->save(fileWith(3));
    store->removeRunningFileIfWriteSucceeded();
    drain(*store);
    Platform::AtomicFile::setSystemCalls(nullptr);
    QVERIFY(!store->lastDatabaseWriteSucceeded());
    QCOMPARE(read(db()), text);
    QCOMPARE(makeStore()->readRunningSession()->id, uuid(7));
}

void tst_StatsStoreFaults::keptCopiesAreFewAndDistinct_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("copies");
    QTest::newRow("one text, launches without a save") << "same" << 1;
    QTest::newRow("one text, no room in the backups") << "no room" << 1;
    QTest::newRow("a newer schema, a save at each launch") << "newer" << 1;
    QTest::newRow("a new text at each launch, each saved") << "new" << 3;
}

// Five launches on texts the reader cannot take whole: one copy for each
// content, none of what this program wrote itself, the newest three kept.
void tst_StatsStoreFaults::keptCopiesAreFewAndDistinct()
{
    QFETCH(QString, kind);
    QFETCH(int, copies);
    auto oddText = [](int n) {
        return edited(
            fileWith(3), [n](QJsonObject &o) { o.insert("notes", QStringLiteral("mine %1").arg(n)); });
    };
    QByteArray newer = oddText(0);
    if (kind == "newer") {
        // As a newer program writes it: a version above ours and a field we do not know.
        QJsonObject top = QJsonDocument::fromJson(*fileWith(3).encode()).object();
        QJsonArray sessions = top.value("sessions").toArray();
        QJsonObject first = sessions.first().toObject();
        first.insert("mood", "calm");
        sessions.replace(0, first);
        top.insert("sessions", sessions);
        top.insert("schemaVersion", 2);
        newer = QJsonDocument(top).toJson();
    }
    write(db(), newer);
    QList<QByteArray> texts { newer };
    for (int launch = 0; launch < 5; ++launch) {
        if (kind == "new" && launch > 0) {
            texts.append(oddText(launch));
            write(db(), texts.last());
        }
        std::optional<BackupsRefused> noRoom;
        if (kind == "no room")
            noRoom.emplace(ENOSPC, 0);
        auto store = makeStore();
        QCOMPARE(store->load().sessions.size(), 3);
        if (kind == "newer" || kind == "new") {
            store->save(fileWith(3));
            drain(*store);
            QVERIFY(store->lastDatabaseWriteSucceeded());
        }
        drain(*store);
        m_clock.advance(3'600'000);
    }
    const QStringList kept = keptCopies(dir());
    QVERIFY2(kept.size() == copies, qPrintable(kept.join(u' ')));
    QList<QByteArray> held;
    for (const QString &name : kept)
        held.append(read(dir() + u'/' + name));
    for (const QByteArray &text : texts.mid(texts.size() - copies))
        QVERIFY(held.contains(text));
}

QTEST_GUILESS_MAIN(tst_StatsStoreFaults)
#include "tst_StatsStoreFaults.moc"
