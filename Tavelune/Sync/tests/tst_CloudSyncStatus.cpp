/*
 * Tests the sync preference, the container lookup with its retries, the status state machine, the
 * status texts and the device id. Time and surroundings are driven by the test: the status reads a
 * clock variable, and FakeSystem holds retries back until runPending(). Results that arrive
 * through the event loop are awaited with the QTRY macros, so a plain compare after one relies on
 * that wait. Each test that stores something empties its own defaults suite first.
 */
#include "Tavelune/Sync/CloudSyncAvailability.h"
#include "Tavelune/Sync/CloudSyncPreference.h"
#include "Tavelune/Sync/CloudSyncStatus.h"
#include "Tavelune/Sync/RelativeTimeText.h"
#include "Tavelune/Sync/SyncDeviceId.h"

#include "Platform/UbiquitousKeyValueStore.h"

#include "FakeSyncSystem.h"
#include "SyncTestLog.h"

#include <QFile>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace Tavelune;
using Kind = CloudSyncStatus::State::Kind;
using Event = CloudSyncStatus::Event;

namespace {

// A suite can hold values from an earlier run, so it is emptied before use. The reference is to
// the suite itself, not a copy: objects made over it later see what earlier ones stored.
Platform::UserDefaults &freshDefaults(const QString &name)
{
    auto &defaults = Platform::UserDefaults::suite(name);
    for (const QString &key : defaults.keys())
        defaults.removeObject(key);
    return defaults;
}

} // namespace

class tst_CloudSyncStatus : public QObject
{
    Q_OBJECT
private slots:
    // Test mode sends QStandardPaths to separate locations, away from the user's own files.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void preference();
    void retryChain();
    void signedOutRefreshStillPublishes();
    void states();
    void lastSyncDateSurvives();
    void statusText_data();
    void statusText();
    void deviceId_data();
    void deviceId();
    void copiedIdOnAnotherHostIsReplaced();
};

void tst_CloudSyncStatus::preference()
{
    SyncTestLog log;
    auto &defaults = freshDefaults("tst_CloudSyncStatus.preference");
    CloudSyncPreference fresh(defaults);
    QVERIFY(fresh.isEnabled());
    QSignalSpy changed(&fresh, &CloudSyncPreference::isEnabledChanged);
    // On is already the value without a stored one, so this call must write, log and signal
    // nothing. The single signal counted below comes from the change to off.
    fresh.setEnabled(true);
    QVERIFY(!defaults.contains(CloudSyncPreference::defaultsKey()));
    QVERIFY(log.lines().isEmpty());
    fresh.setEnabled(false);
    QCOMPARE(defaults.object(CloudSyncPreference::defaultsKey()), QVariant(false));
    QCOMPARE(log.lines(), QStringList { "preference → off" });
    QCOMPARE(changed.size(), 1);
    // A second object over the same defaults has to read the stored value back.
    QVERIFY(!CloudSyncPreference(defaults).isEnabled());
}

void tst_CloudSyncStatus::retryChain()
{
    SyncTestLog log;
    FakeSystem system;
    system.identity = true;
    CloudSyncAvailability availability(system.environment());
    QVERIFY(!availability.isSignedIn()); // made, it reads nothing

    availability.identityDidChange();
    // The lookup finds no container, so a retry is queued in FakeSystem and one of three is used
    // up: 2 are left.
    QTRY_COMPARE(system.lookups, 1);
    QTRY_COMPARE(system.pending.size(), size_t(1));
    QVERIFY(availability.isSignedIn());
    QCOMPARE(availability.containerRetriesLeft(), 2);

    availability.refresh(); // a second refresh while none runs starts one
    availability.refresh(); // ... and one during it starts no other
    QTRY_COMPARE(system.pending.size(), size_t(2));
    // Two refresh() calls added one lookup, from 1 to 2. The first retry has not run yet, which is
    // why two are pending.
    QCOMPARE(system.lookups, 2);
    QCOMPARE(availability.containerRetriesLeft(), 1);

    system.container = QStringLiteral("/c");
    // Both held retries run now, and the container is there to be found.
    system.runPending();
    QTRY_VERIFY(availability.containerURL().has_value());
    QCOMPARE(*availability.containerURL(), QString("/c"));
    // Success gives the full number of retries back, from 1 to 3.
    QCOMPARE(availability.containerRetriesLeft(), 3);
    QVERIFY(log.contains("availability: контейнер ещё не поднялся, повтор через 5 с (осталось попыток: 2)"));
    QVERIFY(log.contains("(осталось попыток: 1)"));
    QVERIFY(log.contains("availability signedIn=true container=/c"));

    // A container that stays away: at most three retries.
    system.container.reset();
    availability.identityDidChange();
    // The first lookup fails and queues a retry; three rounds use up 2, 1 and 0. The two further
    // rounds show that the chain has really ended and queues nothing more.
    for (int round = 0; round < 5; ++round) {
        // Lets queued work start, so that isResolving() is not read before the lookup has begun.
        QTest::qWait(0);
        QTRY_VERIFY(!availability.isResolving());
        system.runPending();
    }
    QTRY_VERIFY(!availability.isResolving());
    QCOMPARE(availability.containerRetriesLeft(), 0);
    QVERIFY(system.pending.empty());
}

void tst_CloudSyncStatus::signedOutRefreshStillPublishes()
{
    SyncTestLog log;
    FakeSystem system;
    CloudSyncAvailability availability(system.environment());
    QSignalSpy changed(&availability, &CloudSyncAvailability::changed);
    availability.refresh();
    // Without an identity the container is not even looked for, yet the result is still logged and
    // signalled.
    QCOMPARE(system.lookups, 0);
    QVERIFY(log.contains("availability signedIn=false container=nil"));
    QVERIFY(changed.size() >= 1);
}

void tst_CloudSyncStatus::states()
{
    SyncTestLog log;
    auto &defaults = freshDefaults("tst_CloudSyncStatus.states");
    FakeSystem system;
    CloudSyncAvailability availability(system.environment());
    CloudSyncPreference preference(defaults);
    // The clock lambda below captures this by reference, so the test moves time by assigning to
    // it.
    QDateTime now = QDateTime::fromSecsSinceEpoch(1800000000, Qt::UTC);
    CloudSyncStatus status(
        defaults, [&] { return now; }, false);
    // Until bind() the status knows neither preference nor availability and stays off.
    QCOMPARE(status.state().kind, Kind::off);
    status.bind(preference, availability);
    QCOMPARE(status.state().kind, Kind::unavailable); // on, but nothing reported yet
    QVERIFY(log.contains("status → unavailable ← preference"));

    system.identity = true;
    availability.identityDidChange();
    // Signed in but without a container counts as starting; the container found by the held retry
    // then makes it idle.
    QTRY_COMPARE(status.state().kind, Kind::starting);
    system.container = QStringLiteral("/c");
    system.runPending();
    QTRY_COMPARE(status.state().kind, Kind::idle);
    QVERIFY(!status.state().lastSync);

    status.record({ Event::Kind::pushScheduled });
    QCOMPARE(status.state().kind, Kind::syncing);
    // A finished push ends syncing, and its time becomes the last sync date, stored as seconds
    // since the epoch.
    status.record({ Event::Kind::statsPushed });
    QCOMPARE(status.state(), CloudSyncStatus::State::idle(now));
    QCOMPARE(defaults.doubleValue(CloudSyncStatus::lastSyncDateKey()), 1800000000.0);

    status.record(Event::failed(CloudSyncStatus::Failure::pushFailed));
    // A newly scheduled push must not hide the error. It stays until a sync has succeeded, as the
    // reconcile below does.
    status.record({ Event::Kind::pushScheduled });
    QCOMPARE(status.state(), CloudSyncStatus::State::error(CloudSyncStatus::Failure::pushFailed));
    // Moved on so that the new idle state differs from the one at 1800000000; an unchanged date
    // would fail the compare.
    now = now.addSecs(100);
    status.record({ Event::Kind::settingsReconciled });
    QCOMPARE(status.state(), CloudSyncStatus::State::idle(now));

    status.record(Event::failed(CloudSyncStatus::Failure::pushFailed));
    preference.setEnabled(false);
    QCOMPARE(status.state().kind, Kind::off);
    preference.setEnabled(true);
    QCOMPARE(status.state().kind, Kind::idle); // the failure is gone

    // While off, a finished reconcile still moves the last sync date on by 50 seconds, but the
    // state does not leave off.
    preference.setEnabled(false);
    now = now.addSecs(50);
    status.record({ Event::Kind::settingsReconciled });
    QCOMPARE(status.state().kind, Kind::off);
    QCOMPARE(status.lastSyncDate(), now);

    // From another thread the event is handled on the main one.
    preference.setEnabled(true);
    // The thread is joined before the locals it captured can go. The event itself still waits for
    // the main event loop, hence the QTRY below.
    std::thread([&] { status.record(Event::failed(CloudSyncStatus::Failure::kvsQuota)); }).join();
    QTRY_COMPARE(status.state(), CloudSyncStatus::State::error(CloudSyncStatus::Failure::kvsQuota));

    // Made with true as its last argument, a status ignores both bind() and events and stays off.
    CloudSyncStatus inert(
        defaults, [&] { return now; }, true);
    inert.bind(preference, availability);
    inert.record({ Event::Kind::statsPushed });
    QCOMPARE(inert.state().kind, Kind::off);
    QCOMPARE(CloudSyncStatus::failureFromString("kvsQuota"), CloudSyncStatus::Failure::kvsQuota);
    QVERIFY(!CloudSyncStatus::failureFromString("other"));
}

void tst_CloudSyncStatus::lastSyncDateSurvives()
{
    auto &defaults = freshDefaults("tst_CloudSyncStatus.date");
    const auto clock = [] { return QDateTime::currentDateTimeUtc(); };
    QVERIFY(!CloudSyncStatus(defaults, clock, false).lastSyncDate());
    // A stored 0 is taken as no date, not as the start of 1970.
    defaults.setDouble(CloudSyncStatus::lastSyncDateKey(), 0);
    QVERIFY(!CloudSyncStatus(defaults, clock, false).lastSyncDate());
    // The half second must survive: 1700000000.5 seconds are 1700000000500 milliseconds.
    defaults.setDouble(CloudSyncStatus::lastSyncDateKey(), 1700000000.5);
    QCOMPARE(CloudSyncStatus(defaults, clock, false).lastSyncDate()->toMSecsSinceEpoch(), 1700000000500);
}

void tst_CloudSyncStatus::statusText_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<qint64>("secondsAgo"); // below 0: never
    QTest::addColumn<QString>("text");
    QTest::newRow("never") << "en" << qint64(-1) << "Ready to sync";
    // The last second before the step to minutes; the next row is the first one after it.
    QTest::newRow("59 s") << "en" << qint64(59) << "Last synced just now";
    QTest::newRow("60 s") << "en" << qint64(60) << "Last synced 1 minute ago";
    QTest::newRow("5 min") << "en" << qint64(300) << "Last synced 5 minutes ago";
    QTest::newRow("3 h") << "en" << qint64(3 * 3600) << "Last synced 3 hours ago";
    // Five seconds over two days: the text counts whole days and drops the rest.
    QTest::newRow("2 days") << "en" << qint64(2 * 86400 + 5) << "Last synced 2 days ago";
    // Russian picks the noun form by the number: 1 and 21 take one form and 3 another, while 11
    // takes the form for many although it ends in 1.
    QTest::newRow("ru 1") << "ru" << qint64(60) << "Синхронизировано 1 минуту назад";
    QTest::newRow("ru 3") << "ru" << qint64(180) << "Синхронизировано 3 минуты назад";
    QTest::newRow("ru 11") << "ru" << qint64(660) << "Синхронизировано 11 минут назад";
    QTest::newRow("ru 21 h") << "ru" << qint64(21 * 3600) << "Синхронизировано 21 час назад";
    QTest::newRow("uk 22") << "uk" << qint64(22 * 60) << "Синхронізовано 22 хвилини тому";
    // A locale without texts of its own falls back to English.
    QTest::newRow("no table") << "fr" << qint64(120) << "Last synced 2 minutes ago";
}

void tst_CloudSyncStatus::statusText()
{
    QFETCH(QString, locale);
    QFETCH(qint64, secondsAgo);
    QFETCH(QString, text);
    const QDateTime now = QDateTime::fromSecsSinceEpoch(1800000000, Qt::UTC);
    const std::optional<QDateTime> last
        = secondsAgo < 0 ? std::nullopt : std::optional(now.addSecs(-secondsAgo));
    QCOMPARE(CloudSyncStatus::statusText(last, now, MoreUI::Locale(locale)), text);
}

void tst_CloudSyncStatus::deviceId_data()
{
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<bool>("kept");
    QTest::newRow("upper-case UUID") << QVariant("6F9619FF-8B86-D011-B42D-00C04FC964FF") << true;
    QTest::newRow("missing") << QVariant() << false;
    QTest::newRow("empty") << QVariant("") << false;
    QTest::newRow("lower case") << QVariant("6f9619ff-8b86-d011-b42d-00c04fc964ff") << false;
    // The id becomes part of a file name, so a stored path must be replaced and not used.
    QTest::newRow("path") << QVariant("../../.bashrc") << false;
    QTest::newRow("with braces") << QVariant("{6F9619FF-8B86-D011-B42D-00C04FC964FF}") << false;
}

void tst_CloudSyncStatus::deviceId()
{
    QFETCH(QVariant, stored);
    QFETCH(bool, kept);
    SyncTestLog log;
    auto &defaults = freshDefaults("tst_CloudSyncStatus.device");
    // The "missing" row stores nothing, so that the key is truly absent.
    if (stored.isValid())
        defaults.set("sync.deviceId", stored);
    const QString id = syncDeviceId(defaults);
    QVERIFY(Platform::UbiquitousKeyValueStore::isDeviceId(id));
    QCOMPARE(id == stored.toString(), kept);
    QCOMPARE(defaults.string("sync.deviceId"), id);
    // The line is logged just when an id was made; a kept one passes silently.
    QCOMPARE(log.contains("device id created → " + id), !kept);
    // Asking again returns the same id, so a new one is made once and not on each call.
    QCOMPARE(syncDeviceId(defaults), id);
}

void tst_CloudSyncStatus::copiedIdOnAnotherHostIsReplaced()
{
    QTemporaryDir dir;
    auto &defaults = freshDefaults("tst_CloudSyncStatus.host");
    const QString machineA = dir.filePath("a"), machineB = dir.filePath("b");
    // Two files with different contents stand for the id files of two machines.
    for (const auto &[path, text] : { std::pair(machineA, "aaaa\n"), std::pair(machineB, "bbbb\n") }) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(text);
    }
    // A missing marker counts as a new host, so the very first call renews too and stores the
    // marker.
    QVERIFY(renewDeviceIdOnNewHost(defaults, machineA)); // no marker yet
    const QString first = syncDeviceId(defaults);
    // The file's hash now equals the marker, so the id stays.
    QVERIFY(!renewDeviceIdOnNewHost(defaults, machineA));
    QCOMPARE(syncDeviceId(defaults), first);
    // The same defaults copied to machine B.
    QVERIFY(renewDeviceIdOnNewHost(defaults, machineB));
    // The marker still holds machine A's hash, so machine B's file does not match and a new id is
    // made.
    QVERIFY(syncDeviceId(defaults) != first);
    const QString second = syncDeviceId(defaults);
    // No file can be read here, and a failed read must not look like a new host: the id and the
    // result stay as they were.
    QVERIFY(!renewDeviceIdOnNewHost(defaults, dir.filePath("missing")));
    QCOMPARE(syncDeviceId(defaults), second);
}

QTEST_MAIN(tst_CloudSyncStatus)
#include "tst_CloudSyncStatus.moc"
