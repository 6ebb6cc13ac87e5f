/*
 * Tests the settings sync engine first over in-memory stores, then over real folders. A Machine
 * bundles an engine with its own store, record, state and clock; a test prepares these, calls
 * reconcile() and checks the record, the store, the kept stamps and the events. Conflicts are
 * settled by stamp: values below 1 are baseline ranks for settings without a known edit time,
 * larger ones are times, and so a time beats a rank. The two-machine tests play the user's sync
 * tool by copying each machine's file across between rounds.
 */
#include "Tavelune/Sync/CloudKeyValueStore.h"
#include "Tavelune/Sync/SettingsCloudSync.h"
#include "Tavelune/Sync/SettingsSyncLocalState.h"
#include "Tavelune/Sync/UbiquitousKeyValueStore.h"
#include "Tavelune/WhatsNew/DiagLog.h"

#include "Platform/NotificationCenter.h"

#include "SyncTestLog.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace Tavelune;

namespace {

using Event = CloudSyncStatus::Event;

// One stored setting: its value as JSON text under "v" and its stamp under "t". The text has to be
// a QByteArray, as the engine does not accept a string there.
QVariantMap entry(const QByteArray &fragment, double stamp)
{
    return { { "v", fragment }, { "t", stamp } };
}

// A store that can refuse to save.
class RefusingStore final : public CloudKeyValueStore
{
public:
    std::optional<QVariantMap> dictionary(const QString &key) const override
    {
        return memory.dictionary(key);
    }
    void setDictionary(const std::optional<QVariantMap> &d, const QString &key) override
    {
        memory.setDictionary(d, key);
    }
    qint64 longLong(const QString &key) const override { return memory.longLong(key); }
    void setLongLong(qint64 value, const QString &key) override { memory.setLongLong(value, key); }
    QStringList allKeys() const override { return memory.allKeys(); }
    bool synchronize() override { return saves; }

    MemoryKeyValueStore memory;
    // Read at each synchronize(), so a test can turn saving off and on between rounds. Entries
    // still reach the memory store while it is false.
    bool saves = true;
};

// One machine: an engine over a store, in-memory state and its own record.
struct Machine
{
    // The raw pointers are taken before the engine gets ownership, so that tests can still look
    // inside. The callbacks capture this, so a Machine has to stay where it was built.
    explicit Machine(std::unique_ptr<CloudKeyValueStore> kvs = std::make_unique<MemoryKeyValueStore>())
    {
        store = kvs.get();
        auto memoryState = std::make_unique<SettingsSyncMemoryState>();
        state = memoryState.get();
        engine = std::make_unique<SettingsCloudSync>(
            std::move(kvs), std::move(memoryState), [this] { return now; }, [] { return true; },
            SettingsCloudSync::Surroundings { [this] { return record; },
                [this](const ConfigFile &r) { record = r; },
                [this](const Event &e) { events.append(e.kind); } });
    }

    // The cast is unchecked: call this just on a machine made with the default store, not with a
    // refusing or folder store.
    MemoryKeyValueStore &memory() { return *static_cast<MemoryKeyValueStore *>(store); }

    CloudKeyValueStore *store = nullptr;
    SettingsSyncMemoryState *state = nullptr;
    ConfigFile record;
    double now = 5000;
    QList<Event::Kind> events;
    // Declared last and so destroyed first, while the record and events that its callbacks use
    // still exist.
    std::unique_ptr<SettingsCloudSync> engine;
};

QByteArray fragmentOf(const ConfigFile &record, const QString &field)
{
    return SettingsCloudSync::fragments(record).at(field);
}

} // namespace

class tst_SettingsCloudSync : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void recordFormat();
    void memoryStoreAndLocalState();
    void emptyStoreIsABaseline();
    void oneField_data();
    void oneField();
    void rejectedValues_data();
    void rejectedValues();
    void keysOutsideTheSyncAreIgnored();
    void equalValuesAreNoSkips();
    void failedWriteShowsAsError();
    void folderStoreFollowsTheContainer();
    void twoMachinesConverge();
    void tiedBaselinesConverge();
};

void tst_SettingsCloudSync::recordFormat()
{
    QCOMPARE(SettingsCloudSync::syncableFields().size(), 22);
    QVERIFY(!SettingsCloudSync::syncableFields().contains("firstRun"));
    // Stamps below 1 are shown as ranks, larger ones as rounded whole numbers: 12.6 gives 13.
    QCOMPARE(SettingsCloudSync::describeStamp(0.25), QString("rank 0.25"));
    QCOMPARE(SettingsCloudSync::describeStamp(0.5), QString("rank 0.5"));
    QCOMPARE(SettingsCloudSync::describeStamp(12.6), QString("13"));
    // The rank tells whether a value was changed from its default: a work length of 25 is the
    // default and ranks 0.25, while 30 ranks 0.5. An absent value counts as changed here, but not
    // for currentProjectId below.
    QCOMPARE(SettingsCloudSync::baselineRank("timerDurationWork", QByteArray("25")), 0.25);
    QCOMPARE(SettingsCloudSync::baselineRank("timerDurationWork", QByteArray("30")), 0.5);
    QCOMPARE(SettingsCloudSync::baselineRank("timerDurationWork", std::nullopt), 0.5);
    QCOMPARE(SettingsCloudSync::baselineRank("currentProjectId", std::nullopt), 0.25);
    // Floats come out as the shortest text that reads back as the same float.
    QCOMPARE(SettingsCloudSync::defaultFragments().at("soundEndVolume"), QByteArray("0.45"));

    Machine m;
    // The value is a QString and there is no stamp, so the entry reads as no fragment with stamp
    // 0.
    m.memory().values.insert("cfg.wndPinnedOnTop", QVariantMap { { "v", QString("true") } });
    QVERIFY(!m.engine->remoteEntry("wndPinnedOnTop").fragment);
    QCOMPARE(m.engine->remoteEntry("wndPinnedOnTop").stamp, 0.0);

    // With nothing to publish, not even the schema number is written.
    m.engine->publish({}, {});
    QVERIFY(!m.memory().values.contains("cfg.__schema"));
    // soundTick comes without a stamp, so it reaches neither the store nor the kept stamps. The
    // work length goes out, and the schema number with it.
    m.engine->publish(
        { { "timerDurationWork", "30" }, { "soundTick", "\"tick2\"" } }, { { "timerDurationWork", 7.0 } });
    QCOMPARE(m.memory().values.value("cfg.timerDurationWork").toMap(), entry("30", 7.0));
    QVERIFY(!m.memory().values.contains("cfg.soundTick"));
    QVERIFY(!m.state->stamps().contains("soundTick"));
    QCOMPARE(m.store->longLong("cfg.__schema"), 1);
}

void tst_SettingsCloudSync::memoryStoreAndLocalState()
{
    MemoryKeyValueStore store;
    store.setDictionary(QVariantMap { { "a", 1 } }, "k");
    // A dictionary read as a number gives 0, just as a missing key does.
    QCOMPARE(store.longLong("k"), 0);
    QCOMPARE(store.longLong("missing"), 0);
    // Setting no dictionary removes the key itself, so it is gone from allKeys() too.
    store.setDictionary(std::nullopt, "k");
    QVERIFY(!store.allKeys().contains("k"));
    store.synchronize();
    store.synchronize();
    QCOMPARE(store.synchronizeCount, 2);

    auto &defaults = Platform::UserDefaults::suite("tst_SettingsCloudSync");
    {
        SettingsSyncDefaultsState state(defaults);
        state.setStamps({ { "timerDurationWork", 0.5 }, { "soundTick", 1700000000.25 } });
        state.setSnapshot({ { "timerDurationWork", "30" } });
    }
    // A new object over the same defaults shows that the values were stored and not just held in
    // memory, the quarter second included.
    SettingsSyncDefaultsState again(defaults);
    QCOMPARE(again.stamps(),
        (SettingsSyncLocalState::Stamps { { "timerDurationWork", 0.5 }, { "soundTick", 1700000000.25 } }));
    QCOMPARE(again.snapshot().at("timerDurationWork"), QByteArray("30"));
    // One stamp that is not a number discards the whole map: "a" is good, but is dropped along
    // with "b".
    defaults.set(SettingsSyncDefaultsState::stampsKey(), QVariantMap { { "a", 0.5 }, { "b", QString("x") } });
    QVERIFY(SettingsSyncDefaultsState(defaults).stamps().empty());
}

void tst_SettingsCloudSync::emptyStoreIsABaseline()
{
    SyncTestLog log;
    Machine m;
    // Changed from the default, so that the baseline holds both ranks: 0.5 for this field and 0.25
    // for untouched ones such as soundTick.
    m.record.timerDurationWork = 40;
    int posted = 0;
    const auto token = Platform::NotificationCenter::defaultCenter().addObserver(
        SettingsCloudSync::didApplyRemoteNotification(), nullptr, nullptr, [&](const auto &) { ++posted; });
    const auto outcome = m.engine->reconcile();
    QVERIFY(outcome.applied.isEmpty());
    QCOMPARE(outcome.pushed, SettingsCloudSync::syncableFields()); // both ascending
    QVERIFY(log.contains("settings: publish baseline 22 fields (cloud empty)"));
    QCOMPARE(m.memory().values.value("cfg.timerDurationWork").toMap(), entry("40", 0.5));
    QCOMPARE(m.memory().values.value("cfg.soundTick").toMap().value("t").toDouble(), 0.25);
    QCOMPARE(m.store->longLong("cfg.__schema"), 1);
    QCOMPARE(m.events, QList { Event::Kind::settingsReconciled });

    // A store that forgot everything: every field goes out again as a baseline.
    m.memory().values.clear();
    QCOMPARE(m.engine->reconcile().pushed.size(), 22);
    // Publishing is not adopting, so neither round may post the notification.
    QCOMPARE(posted, 0);
    // The callback refers to a local, so it must be gone before the test ends.
    Platform::NotificationCenter::defaultCenter().removeObserver(token);
}

void tst_SettingsCloudSync::oneField_data()
{
    QTest::addColumn<int>("local");
    QTest::addColumn<double>("localStamp"); // below 0: none
    QTest::addColumn<QByteArray>("snapshot"); // empty: none
    QTest::addColumn<QByteArray>("remote");
    QTest::addColumn<double>("remoteStamp");
    QTest::addColumn<int>("result");
    QTest::addColumn<double>("published"); // below 0: not published

    // now = 5000
    QTest::newRow("time over an unstamped default")
        << 25 << -1.0 << QByteArray() << QByteArray("30") << 1500.0 << 30 << -1.0;
    // On a tie between ranks the remote value is taken: neither side has a known edit time, so 40
    // becomes 30 and nothing goes out.
    QTest::newRow("ranks 0.5, values differ")
        << 40 << 0.5 << QByteArray() << QByteArray("30") << 0.5 << 30 << -1.0;
    // The same tie with equal values: nothing changes, so the field must not be reported as
    // applied either.
    QTest::newRow("ranks 0.5, values equal")
        << 30 << 0.5 << QByteArray() << QByteArray("30") << 0.5 << 30 << -1.0;
    // Without a stamp of its own, 40 is ranked first: it is not the default, so it gets 0.5, beats
    // 0.25 and is published with that rank.
    QTest::newRow("local 0.5 over remote 0.25")
        << 40 << -1.0 << QByteArray() << QByteArray("25") << 0.25 << 40 << 0.5;
    // Between equal times the local value stays. It is sent out again under the present time,
    // 5000, so that it outranks the remote 1500.
    QTest::newRow("equal times, values differ")
        << 40 << 1500.0 << QByteArray() << QByteArray("30") << 1500.0 << 40 << 5000.0;
    // The present time, 5000, would lose against 9000 here. The next double above 9000 is used
    // instead, the smallest stamp that still wins.
    QTest::newRow("equal times past now")
        << 40 << 9000.0 << QByteArray() << QByteArray("30") << 9000.0 << 40 << std::nextafter(9000.0, 1e9);
    // A newer local value goes out with the time it already has, 1800, and not with the present
    // one.
    QTest::newRow("local time newer")
        << 40 << 1800.0 << QByteArray() << QByteArray("30") << 1500.0 << 40 << 1800.0;
    QTest::newRow("remote time newer")
        << 40 << 1800.0 << QByteArray() << QByteArray("30") << 1900.0 << 30 << -1.0;
    // The snapshot still equals the remote 30 while the local value is 40, so the user edited it
    // since the last sync. The edit gets the time 5000 and beats the baseline.
    QTest::newRow("edit over own baseline")
        << 40 << 0.5 << QByteArray("30") << QByteArray("30") << 0.5 << 40 << 5000.0;
    // Here the snapshot equals the local 40, so there was no edit. The tie of ranks goes to the
    // remote value, as in the second row.
    QTest::newRow("another machine's baseline")
        << 40 << 0.5 << QByteArray("40") << QByteArray("30") << 0.5 << 30 << -1.0;
    // The local value was edited away from 30 but still carries rank 0.5. A remote time of 1500 is
    // above it, so 40 gives way to 35.
    QTest::newRow("remote time over an edited baseline")
        << 40 << 0.5 << QByteArray("30") << QByteArray("35") << 1500.0 << 35 << -1.0;
}

void tst_SettingsCloudSync::oneField()
{
    QFETCH(int, local);
    QFETCH(double, localStamp);
    QFETCH(QByteArray, snapshot);
    QFETCH(QByteArray, remote);
    QFETCH(double, remoteStamp);
    QFETCH(int, result);
    QFETCH(double, published);

    Machine m;
    m.record.timerDurationWork = local;
    // Every other field is already in step, so only this one can move.
    for (const auto &[field, fragment] : SettingsCloudSync::fragments(m.record)) {
        if (SettingsCloudSync::syncableFields().contains(field) && field != "timerDurationWork")
            m.memory().values.insert("cfg." + field, entry(fragment, 0.25));
    }
    // Without this the engine finds no stamp for the field and has to rank the value itself.
    if (localStamp >= 0)
        m.state->setStamps({ { "timerDurationWork", localStamp } });
    if (!snapshot.isEmpty())
        m.state->setSnapshot({ { "timerDurationWork", snapshot } });
    m.memory().values.insert("cfg.timerDurationWork", entry(remote, remoteStamp));

    QStringList notified;
    const auto token = Platform::NotificationCenter::defaultCenter().addObserver(
        SettingsCloudSync::didApplyRemoteNotification(), nullptr, nullptr,
        [&](const Platform::Notification &n) { notified = n.userInfo.value("fields").toStringList(); });
    const auto outcome = m.engine->reconcile();
    // Removed before the checks: a failing QCOMPARE returns at once, and the callback refers to a
    // local.
    Platform::NotificationCenter::defaultCenter().removeObserver(token);

    QCOMPARE(m.record.timerDurationWork, result);
    const bool adopted = result != local;
    QCOMPARE(outcome.applied, adopted ? QStringList { "timerDurationWork" } : QStringList());
    QCOMPARE(notified, outcome.applied);
    const QVariantMap stored = m.memory().values.value("cfg.timerDurationWork").toMap();
    if (published < 0) {
        QVERIFY(!outcome.pushed.contains("timerDurationWork"));
        // Not published means the entry is untouched, its stamp included.
        QCOMPARE(stored, entry(remote, remoteStamp));
    } else {
        QCOMPARE(outcome.pushed, QStringList { "timerDurationWork" });
        QCOMPARE(stored, entry(QByteArray::number(local), published));
        QCOMPARE(m.state->stamps().at("timerDurationWork"), published);
    }
    if (adopted) {
        // An adopted value brings its stamp and its text into the local state. A later edit is
        // then recognised by its difference from this snapshot.
        QCOMPARE(m.state->stamps().at("timerDurationWork"), remoteStamp);
        QCOMPARE(m.state->snapshot().at("timerDurationWork"), remote);
    }
}

void tst_SettingsCloudSync::rejectedValues_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QByteArray>("remote");
    QTest::addColumn<QString>("line");
    const QString rejected = QStringLiteral("(value rejected by decoder)");
    QTest::newRow("integer not whole") << "timerDurationWork" << QByteArray("2.5") << rejected;
    QTest::newRow("negative length") << "timerDurationWork" << QByteArray("-1") << rejected;
    QTest::newRow("length of nought") << "timerDurationBreak" << QByteArray("0") << rejected;
    // A whole number, but too large for a 32-bit integer.
    QTest::newRow("integer out of range") << "timerDurationWork" << QByteArray("1e12") << rejected;
    // A valid double, but the largest float is about 3.4e38.
    QTest::newRow("float beyond float range") << "soundEndVolume" << QByteArray("1e39") << rejected;
    QTest::newRow("volume above 1") << "soundEndVolume" << QByteArray("1.5") << rejected;
    QTest::newRow("volume below 0") << "soundBtnPressVolume" << QByteArray("-0.1") << rejected;
    // The limits hold inside a list too: one tile out of range rejects the field's whole value.
    QTest::newRow("tile volume above 1")
        << "proMurmelConfigs" << QByteArray(R"([{"disabled":false,"murmel":"rain","volume":2}])") << rejected;
    QTest::newRow("unknown choice") << "appIconLocation" << QByteArray("7") << rejected;
    QTest::newRow("wrong kind") << "soundOnBtnPress" << QByteArray("\"yes\"") << rejected;
    // Text that cannot be parsed is reported differently from a readable value that the field does
    // not accept.
    QTest::newRow("not JSON") << "timerDurationWork" << QByteArray("{")
                              << QStringLiteral("(fragment unreadable)");
    // Each part looks like a number, but put between brackets this would give "[1],[2]", which is
    // not a single JSON value.
    QTest::newRow("two values") << "timerDurationWork" << QByteArray("1],[2")
                                << QStringLiteral("(fragment unreadable)");
}

void tst_SettingsCloudSync::rejectedValues()
{
    QFETCH(QString, field);
    QFETCH(QByteArray, remote);
    QFETCH(QString, line);
    SyncTestLog log;
    Machine m;
    const ConfigFile before = m.record;
    // At 1500 the entry would win over an unstamped local value, so just the check of the value
    // can keep it out.
    m.memory().values.insert("cfg." + field, entry(remote, 1500));
    m.memory().values.insert("cfg.binauralBeatHz", entry("30", 1500)); // a good value beside it
    const auto outcome = m.engine->reconcile();
    QCOMPARE(outcome.applied, QStringList { "binauralBeatHz" });
    QCOMPARE(m.record.binauralBeatHz, 30);
    // The expected record differs from the old one in the good field alone, so the compare below
    // also catches changes elsewhere.
    ConfigFile expected = before;
    expected.binauralBeatHz = 30;
    QCOMPARE(m.record, expected); // nothing clamped
    QVERIFY2(log.contains("settings: skip " + field + " " + line), qPrintable(log.lines().join('\n')));
}

void tst_SettingsCloudSync::keysOutsideTheSyncAreIgnored()
{
    SyncTestLog log;
    Machine m;
    m.memory().values.insert("cfg.__schema", qint64(1));
    // The stamp 9000 is later than the machine's time and would win if the field took part.
    // firstRun is in the record but not among the synced fields.
    m.memory().values.insert("cfg.firstRun", entry("false", 9000));
    m.memory().values.insert("cfg.noSuchField", entry("1", 9000));
    m.memory().values.insert("other", entry("1", 9000));
    const auto outcome = m.engine->reconcile();
    QVERIFY(outcome.applied.isEmpty());
    QVERIFY(m.record.firstRun);
    QVERIFY(!log.contains("skip"));
    // Four keys are in the store, yet none belongs to a synced field, so it counts as empty and
    // the baseline is published.
    QVERIFY(log.contains("(cloud empty)"));
}

// A second machine whose values already equal the shared ones, under older
// stamps of its own: nothing to keep back, so nothing is said or noted.
void tst_SettingsCloudSync::equalValuesAreNoSkips()
{
    Machine first;
    first.engine->reconcile();
    Machine second;
    for (const QString &field : SettingsCloudSync::syncableFields()) {
        second.memory().values.insert("cfg." + field, first.memory().values.value("cfg." + field));
        // The map is copied, changed and set again as a whole. The stamp 9000 is above the shared
        // baseline ranks, so the remote entry would be held back if its value differed.
        second.state->setStamps([&] {
            auto stamps = second.state->stamps();
            stamps[field] = 9000;
            return stamps;
        }());
    }
    // The log is shared by the whole process, so it is compared with its earlier content and not
    // expected to be empty.
    const QStringList diagBefore = DiagLog::shared().last(DiagLog::maxEntries);
    SyncTestLog log;
    // The second round runs after a reconcile has updated the state, and must be just as silent.
    for (int round = 0; round < 2; ++round) {
        const ConfigFile record = second.record;
        QCOMPARE(
            second.engine->adoptRemote(second.store->allKeys(), record, second.now).skipped, QStringList());
        QVERIFY(second.engine->reconcile().applied.isEmpty());
    }
    QVERIFY2(!log.contains("skip"), qPrintable(log.lines().join('\n')));
    QCOMPARE(DiagLog::shared().last(DiagLog::maxEntries), diagBefore);
}

void tst_SettingsCloudSync::failedWriteShowsAsError()
{
    auto kvs = std::make_unique<RefusingStore>();
    // Kept to switch saving on and off after the machine has taken the store.
    RefusingStore *store = kvs.get();
    Machine m(std::move(kvs));
    store->saves = false;
    m.engine->reconcile();
    QCOMPARE(m.events.last(), Event::Kind::failed);
    // Nothing new to publish, but the entries of the failed write still wait.
    QVERIFY(m.engine->reconcile().pushed.isEmpty());
    QCOMPARE(m.events.last(), Event::Kind::failed);
    store->saves = true;
    // Nothing new is published here either; the waiting entries are saved at last, and that alone
    // clears the failure.
    m.engine->reconcile();
    QCOMPARE(m.events.last(), Event::Kind::settingsReconciled);
    // With nothing unsaved, a failing first synchronize is of no account.
    store->saves = false;
    m.engine->reconcile();
    QCOMPARE(m.events.last(), Event::Kind::settingsReconciled);
}

namespace {

// idA sorts below idB, which decides the winner in tiedBaselinesConverge().
const QString idA = QStringLiteral("0A000000-0000-4000-8000-000000000000");
const QString idB = QStringLiteral("0B000000-0000-4000-8000-000000000000");

// Both lambdas hold copies, so the store does not depend on the arguments living on.
std::unique_ptr<CloudKeyValueStore> folderStore(const QString &container, const QString &id)
{
    return std::make_unique<UbiquitousKeyValueStore>(
        [container] { return std::optional(container); }, [id] { return id; });
}

// The user's sync tool: copies one machine's settings file into the other container.
void copyAcross(const QString &from, const QString &to, const QString &id)
{
    const QString name = "/settings/" + id + ".json";
    QDir().mkpath(to + "/settings");
    // QFile::copy() does not overwrite an existing file, so a copy from an earlier round has to go
    // first.
    QFile::remove(to + name);
    QVERIFY(QFile::copy(from + name, to + name));
}

} // namespace

void tst_SettingsCloudSync::folderStoreFollowsTheContainer()
{
    QTemporaryDir dir;
    std::optional<QString> container;
    // The lookup reads the variable by reference, so the test makes the folder appear and vanish
    // by assigning to it.
    UbiquitousKeyValueStore store([&] { return container; }, [] { return idA; });
    // Without a container there is no backing: nothing reads, nothing is kept.
    store.setDictionary(entry("1", 2), "cfg.x");
    QVERIFY(!store.dictionary("cfg.x"));
    QVERIFY(store.allKeys().isEmpty());
    QCOMPARE(store.longLong("cfg.__schema"), 0);
    QVERIFY(!store.synchronize());
    QVERIFY(!store.hasBacking());

    container = dir.path();
    // The folder is known now, so this first access binds the store. The entry set before was not
    // kept and has to be set again.
    store.setDictionary(entry("1", 2), "cfg.x");
    store.setLongLong(1, "cfg.__schema");
    QVERIFY(store.synchronize());
    QVERIFY(QFile::exists(dir.filePath("settings/" + idA + ".json")));
    // The settings folder must give group and others neither read nor write access, so none of
    // these bits may remain.
    QCOMPARE(QFileInfo(dir.filePath("settings")).permissions()
            & (QFile::ReadOther | QFile::WriteOther | QFile::ReadGroup | QFile::WriteGroup),
        QFile::Permissions());

    // The folder goes away: the write fails and the entries wait for it.
    container.reset();
    // The store is still bound from before, so it takes the new value although the container is
    // gone; just the save fails.
    store.setDictionary(entry("2", 3), "cfg.x");
    QVERIFY(!store.synchronize());
    container = dir.path();
    QVERIFY(store.synchronize());
    // A second store reads the file afresh, which shows that the value set while the folder was
    // away has reached the disk.
    UbiquitousKeyValueStore reread([&] { return container; }, [] { return idA; });
    QCOMPARE(reread.dictionary("cfg.x")->value("v").toByteArray(), QByteArray("2"));
    QCOMPARE(reread.longLong("cfg.__schema"), 1);
    store.setDictionary(std::nullopt, "cfg.x");
    QVERIFY(!store.allKeys().contains("cfg.x"));
}

void tst_SettingsCloudSync::twoMachinesConverge()
{
    QTemporaryDir dirA, dirB;
    Machine a(folderStore(dirA.path(), idA));
    Machine b(folderStore(dirB.path(), idB));
    // Each first round publishes a full baseline into the machine's own file. After the copies
    // both containers hold both files.
    a.engine->reconcile();
    b.engine->reconcile();
    copyAcross(dirA.path(), dirB.path(), idA);
    copyAcross(dirB.path(), dirA.path(), idB);

    // Each edits a field it had published as a baseline.
    a.record.timerDurationWork = 50;
    b.record.binauralBeatHz = 30;
    // Different times for the two edits. Each beats the baseline rank of its field, and as the
    // fields differ, both edits must survive.
    a.now = 6000;
    b.now = 6001;
    a.engine->reconcile();
    copyAcross(dirA.path(), dirB.path(), idA);
    // This round works in both directions: machine B takes the 50 and writes its own edit to its
    // file, which the next copy carries to machine A.
    QCOMPARE(b.engine->reconcile().applied, QStringList { "timerDurationWork" });
    copyAcross(dirB.path(), dirA.path(), idB);
    QCOMPARE(a.engine->reconcile().applied, QStringList { "binauralBeatHz" });
    copyAcross(dirA.path(), dirB.path(), idA);
    b.engine->reconcile();

    QCOMPARE(a.record.timerDurationWork, 50);
    QCOMPARE(a.record.binauralBeatHz, 30);
    // The whole records are compared, so a field that moved by mistake would show as well.
    QCOMPARE(b.record, a.record);
    // In step: another round changes nothing.
    QVERIFY(a.engine->reconcile().applied.isEmpty());
    QVERIFY(b.engine->reconcile().pushed.isEmpty());
}

void tst_SettingsCloudSync::tiedBaselinesConverge()
{
    QTemporaryDir dirA, dirB;
    Machine a(folderStore(dirA.path(), idA));
    Machine b(folderStore(dirB.path(), idB));
    // Both values differ from the default, so both go out with rank 0.5 and stamps alone cannot
    // decide between them.
    a.record.timerDurationWork = 40;
    b.record.timerDurationWork = 45;
    a.engine->reconcile();
    b.engine->reconcile();
    copyAcross(dirA.path(), dirB.path(), idA);
    copyAcross(dirB.path(), dirA.path(), idB);
    // Both stores now hold 40 from idA and 45 from idB at the same rank and must show the same
    // one. Machine A therefore adopts 45, while machine B finds its own value. If each took the
    // other's, the two would swap values and never agree.
    a.engine->reconcile();
    b.engine->reconcile();
    // The greater device id wins on both.
    QCOMPARE(a.record.timerDurationWork, 45);
    QCOMPARE(b.record.timerDurationWork, 45);
    QCOMPARE(fragmentOf(a.record, "timerDurationWork"), fragmentOf(b.record, "timerDurationWork"));
}

// A core application is enough, as no test here makes a widget.
QTEST_GUILESS_MAIN(tst_SettingsCloudSync)
#include "tst_SettingsCloudSync.moc"
