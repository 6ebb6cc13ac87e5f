/*
 * Runs one or two stores over a temporary folder where each device keeps its own JSON file, named
 * by its id. Setters change values in memory, synchronize() saves the store's own file and takes
 * in those of other devices, and the getters answer from the merged result. The tests cover the
 * merge rules, the file names that count, damaged or oversized files, failed writes and folders
 * that are refused. A store leaves other devices' files as they are, but moves its own aside when
 * it is damaged.
 */
#include "Platform/UbiquitousKeyValueStore.h"

#include "TestSupport/FailingSystemCalls.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

using Platform::UbiquitousKeyValueStore;

namespace {

// A sorts before B, which the tie in the merge test relies on. The letters are upper case because
// a lower-case file name is not accepted.
const QString deviceA = QStringLiteral("0A000000-0000-4000-8000-000000000000");
const QString deviceB = QStringLiteral("0B000000-0000-4000-8000-000000000000");

// Builds the stamped form that merging compares: "v" holds the value as JSON text in bytes, "t"
// the stamp that decides which device wins.
QVariantMap entry(const QByteArray &value, double stamp)
{
    return { { "v", value }, { "t", stamp } };
}

// The file is closed on return, so the bytes are on disk before a store looks. A failed QVERIFY
// leaves only this helper, not the test that called it.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

} // namespace

class tst_UbiquitousKeyValueStore : public QObject
{
    Q_OBJECT
private slots:
    void typedValuesSurviveSynchronize();
    void readsMergeTheOtherMachines();
    void fileNames_data();
    void fileNames();
    void badOwnFileIsKeptUnderAFreeName();
    void badForeignFileIsLeftUnread();
    void failedWriteIsReported();
    void folderOthersMayChangeIsNotUsed_data();
    void folderOthersMayChangeIsNotUsed();
};

void tst_UbiquitousKeyValueStore::typedValuesSurviveSynchronize()
{
    QTemporaryDir dir;
    const QString folder = dir.filePath("settings");
    {
        // The block ends this store before the next one opens, so the values checked below can
        // only come from the file.
        UbiquitousKeyValueStore store(folder, deviceA);
        QVERIFY(!store.string("a"));
        store.setString("x", "a");
        store.setValue("cfg.f", entry("true", 0.25));
        store.setValue("cfg.__schema", qint64(1));
        QVERIFY(store.synchronize());
    }
    QFileInfo info(folder);
    // The folder did not exist before, so these are the permissions the store gave it: no reading
    // or writing for group or others.
    QCOMPARE(
        info.permissions() & (QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther),
        QFile::Permissions());
    UbiquitousKeyValueStore again(folder, deviceA);
    QCOMPARE(again.string("a"), QString("x"));
    const auto dict = again.dictionary("cfg.f");
    QVERIFY(dict);
    // JSON has no byte type, so the test checks that bytes come back as bytes and not as a string.
    QCOMPARE(dict->value("v").typeId(), QMetaType::QByteArray);
    QCOMPARE(dict->value("v").toByteArray(), QByteArray("true"));
    QCOMPARE(dict->value("t").toDouble(), 0.25);
    QCOMPARE(again.longLong("cfg.__schema"), 1);
    // Asking for a number where a dictionary is stored gives 0, as a missing key would.
    QCOMPARE(again.longLong("cfg.f"), 0);
    again.remove("a");
    QVERIFY(!again.allKeys().contains("a"));
}

void tst_UbiquitousKeyValueStore::readsMergeTheOtherMachines()
{
    QTemporaryDir dir;
    UbiquitousKeyValueStore a(dir.path(), deviceA);
    UbiquitousKeyValueStore b(dir.path(), deviceB);
    // The stamp decides, not the order of writing: 100.0 here beats the 50.0 that b sets later, so
    // both stores end up with "1".
    a.setValue("cfg.x", entry("1", 100.0));
    a.setValue("cfg.tie", entry("\"a\"", 0.5));
    // A bare number carries no stamp to compare. Here 3 prevails over b's 1 on both machines,
    // although b saves later.
    a.setValue("cfg.__schema", qint64(3));
    a.setString("plain", "own");
    b.setValue("cfg.x", entry("2", 50.0));
    b.setValue("cfg.tie", entry("\"b\"", 0.5));
    b.setValue("cfg.y", entry("3", 1.0));
    b.setValue("cfg.__schema", qint64(1));
    QVERIFY(a.synchronize());
    // One pass is enough for b, because a's file is already there; a saved before b had a file and
    // needs a second pass.
    QVERIFY(b.synchronize());
    QVERIFY(a.synchronize()); // now sees b's file

    // Both stores must reach the same answer, or the machines would keep disagreeing about a
    // setting.
    for (UbiquitousKeyValueStore *store : { &a, &b }) {
        QCOMPARE(store->dictionary("cfg.x")->value("v").toByteArray(), QByteArray("1"));
        // Equal stamps: the greater device id wins on both machines.
        QCOMPARE(store->dictionary("cfg.tie")->value("v").toByteArray(), QByteArray("\"b\""));
        QCOMPARE(store->longLong("cfg.__schema"), 3);
        QVERIFY(store->allKeys().contains("cfg.y"));
    }
    QCOMPARE(a.string("own"), QString("plain"));
    QVERIFY(!b.string("own")); // keys outside "cfg." stay each machine's own
}

void tst_UbiquitousKeyValueStore::fileNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("read");
    QTest::newRow("device file") << deviceB + ".json" << true;
    QTest::newRow("lower case") << deviceB.toLower() + ".json" << false;
    QTest::newRow("conflict copy") << "0B000000-0000-4000-8000-000000000000 (conflict).json" << false;
    QTest::newRow("temporary") << ".0B000000-0000-4000-8000-000000000000.json.tmp" << false;
    QTest::newRow("path-like") << "../0B000000-0000-4000-8000-000000000000.json" << false;
    QTest::newRow("no extension") << deviceB << false;
}

void tst_UbiquitousKeyValueStore::fileNames()
{
    QFETCH(QString, name);
    QFETCH(bool, read);
    QCOMPARE(UbiquitousKeyValueStore::isDeviceFileName(name), read);
    // A name with a slash would put the file outside the folder, so such a row tests the name
    // check alone.
    if (name.contains('/'))
        return;
    QTemporaryDir dir;
    // The stored form of an entry: bytes are wrapped in a "$data" object as Base64, while the
    // stamp stays a plain number.
    writeFile(dir.filePath(name), R"({"cfg.x":{"v":{"$data":"MQ=="},"t":5}})");
    UbiquitousKeyValueStore a(dir.path(), deviceA);
    QVERIFY(a.synchronize());
    QCOMPARE(a.dictionary("cfg.x").has_value(), read);
}

void tst_UbiquitousKeyValueStore::badOwnFileIsKeptUnderAFreeName()
{
    QTemporaryDir dir;
    const QString own = dir.filePath(deviceA + ".json");
    // Takes the first name for a damaged file, so the store has to find another and must not
    // overwrite this older copy.
    writeFile(own + ".corrupt", "an older copy");
    writeFile(own, "{ not json");
    QStringList log;
    UbiquitousKeyValueStore store(dir.path(), deviceA, [&](const QString &line) { log << line; });
    QVERIFY(store.allKeys().isEmpty());
    store.setString("y", "a");
    QVERIFY(store.synchronize());
    QFile kept(own + ".corrupt-2");
    QVERIFY(kept.open(QIODevice::ReadOnly));
    QCOMPARE(kept.readAll(), QByteArray("{ not json"));
    QFile older(own + ".corrupt");
    QVERIFY(older.open(QIODevice::ReadOnly));
    QCOMPARE(older.readAll(), QByteArray("an older copy"));
    QVERIFY(!log.isEmpty());

    // Too large counts as damaged.
    writeFile(own, QByteArray(UbiquitousKeyValueStore::maxFileBytes + 1, ' '));
    UbiquitousKeyValueStore big(dir.path(), deviceA);
    QVERIFY(big.allKeys().isEmpty());
    QVERIFY(QFile::exists(own + ".corrupt-3"));
}

void tst_UbiquitousKeyValueStore::badForeignFileIsLeftUnread()
{
    QTemporaryDir dir;
    const QString foreign = dir.filePath(deviceB + ".json");
    // The document is valid JSON padded with spaces between key and value, so its size alone rules
    // it out. The 9 bytes before the padding and the 2 after it make up the 11 added in the size
    // check below.
    writeFile(
        foreign, QByteArray("{\"cfg.x\":") + QByteArray(UbiquitousKeyValueStore::maxFileBytes, ' ') + "1}");
    QStringList log;
    UbiquitousKeyValueStore store(dir.path(), deviceA, [&](const QString &line) { log << line; });
    QVERIFY(store.synchronize());
    QVERIFY(store.synchronize());
    QVERIFY(!store.allKeys().contains("cfg.x"));
    QCOMPARE(log.size(), 1); // once per change, not once per read
    // The file belongs to the other machine, so it is neither moved aside nor shortened, even
    // though it is not read.
    QCOMPARE(QFileInfo(foreign).size(), UbiquitousKeyValueStore::maxFileBytes + 11);
    QVERIFY(!QFile::exists(foreign + ".corrupt"));
}

void tst_UbiquitousKeyValueStore::failedWriteIsReported()
{
    QTemporaryDir dir;
    UbiquitousKeyValueStore store(dir.path(), deviceA);
    store.setString("x", "a");
    {
        // Calls are counted from 0, so this fails the second one. The block ends the failure
        // before the store tries again.
        FailingSystemCalls failing(1, ENOSPC);
        QVERIFY(!store.synchronize());
    }
    // A failed save loses nothing in memory, and the next synchronize() writes the value without
    // it being set again.
    QCOMPARE(store.string("a"), QString("x"));
    QVERIFY(store.synchronize());
    QVERIFY(QFile::exists(store.filePath()));
}

void tst_UbiquitousKeyValueStore::folderOthersMayChangeIsNotUsed_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("used");
    // The words of the kind choose the setup: an ending of "open" gives mode 0777, a beginning of
    // "link" puts a link at the folder's path.
    QTest::newRow("folder open to all") << "open" << false;
    QTest::newRow("link to a folder open to all") << "link to open" << false;
    QTest::newRow("dangling link") << "dangling" << false;
    QTest::newRow("file") << "file" << false;
    QTest::newRow("link to a folder of this user's") << "link to own" << true;
}

// The folder is checked as the sync folder is, before every read and write:
// a machine's file in a folder others could change is not taken, and this
// machine's settings are not written there.
void tst_UbiquitousKeyValueStore::folderOthersMayChangeIsNotUsed()
{
    QFETCH(QString, kind);
    QFETCH(bool, used);
    QTemporaryDir dir;
    const QString target = dir.filePath("target");
    const QString folder = dir.filePath("settings");
    QVERIFY(QDir().mkpath(target));
    // A good file under an accepted name, so whether its key shows up depends on the folder alone.
    const QByteArray foreignFile = R"({"cfg.timerDurationWork":{"t":9000,"v":{"$data":"NTA="}}})";
    writeFile(target + "/" + deviceB + ".json", foreignFile);
    const mode_t mode = kind.endsWith("open") ? 0777 : 0700;
    // The mode is set explicitly, since the one a new folder gets depends on the umask.
    QCOMPARE(::chmod(QFile::encodeName(target).constData(), mode), 0);
    // In the "open" row the target itself is renamed to the folder's path; in the link rows it
    // stays where it is and is reached through the link.
    if (kind.startsWith("link"))
        QVERIFY(QFile::link(target, folder));
    else if (kind == "dangling")
        QVERIFY(QFile::link(dir.filePath("nowhere"), folder));
    else if (kind == "file")
        writeFile(folder, "{}");
    else
        QVERIFY(QDir(dir.path()).rename("target", "settings"));
    const QString written = target + "/" + deviceA + ".json";

    QStringList log;
    UbiquitousKeyValueStore store(folder, deviceA, [&](const QString &line) { log << line; });
    store.setString("x", "a");
    QCOMPARE(store.synchronize(), used);
    QCOMPARE(store.allKeys().contains("cfg.timerDurationWork"), used);
    QVERIFY(store.synchronize() == used);
    // In the "open" row the target has moved, so its old path would prove nothing and the folder
    // itself is searched instead.
    if (kind != "open")
        QCOMPARE(QFile::exists(written), used);
    else
        QVERIFY(!QFile::exists(folder + "/" + deviceA + ".json"));
    // Two calls of synchronize() met the same refusal, yet it is logged once.
    QCOMPARE(log.filter("folder refused").size(), used ? 0 : 1); // once per reason
}

QTEST_GUILESS_MAIN(tst_UbiquitousKeyValueStore)
#include "tst_UbiquitousKeyValueStore.moc"
