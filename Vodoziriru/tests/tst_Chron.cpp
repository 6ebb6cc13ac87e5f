/*
 * Drives the scheduler with a fake clock that moves only through advanceTo() and jumpTo(), so
 * days, daylight-saving changes and suspends take no real time. A Fixture joins that clock to a
 * Chron and notes the clock's time at every recorded fire. The last two tests use the real
 * SystemChronClock instead, with a temporary zone file and a fake logind on the session bus. Local
 * times depend on the TZ variable, so a test must set its zone before it turns any text into a
 * time.
 */
#include "Vodoziriru/Timers/Chron.h"
#include "Vodoziriru/Timers/SystemChronClock.h"

#include "FakeChronClock.h"

#include <QDBusMessage>
#include <QDBusServiceWatcher>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeZone>

#include <ctime>

using namespace Vodoziriru;

namespace {

// The text is read as local time, so the same text names another instant after setZone().
QDateTime local(const QString &text)
{
    return QDateTime::fromString(text, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

void setZone(const char *zone)
{
    qputenv("TZ", zone);
    ::tzset();
}

// The clock is declared before the scheduler because it is passed to the scheduler's constructor.
// Members are destroyed in reverse order, so the clock also outlives the scheduler; the fake
// timers need that, as each removes itself from the clock through a plain pointer.
struct Fixture
{
    explicit Fixture(const QString &now)
        : clock(std::make_shared<FakeChronClock>(local(now)))
        , chron(clock)
    { }
    std::shared_ptr<FakeChronClock> clock;
    Chron chron;
    QList<QDateTime> fires;
    Chron::Action record()
    {
        // Captures the fixture by address, so the fixture must stay in place for as long as the
        // action is scheduled.
        return [this] { fires.append(clock->now()); };
    }
};

} // namespace

class tst_Chron : public QObject
{
    Q_OBJECT
public slots:
    // Qt Test runs private slots as tests; this one is public so that it only serves as a receiver
    // for the bus signal.
    void sleepSignal(bool start) { m_sleepSignals.append(start); }

private slots:
    // Runs before each test and each data row, so a zone set by one does not leak into the next.
    void init() { setZone("Europe/Berlin"); }

    void firstFireOfCalendarKinds_data();
    void firstFireOfCalendarKinds();
    void dailyFiresKeepTheLocalTimeOfDay_data();
    void dailyFiresKeepTheLocalTimeOfDay();
    void resumeAndClockSetsReArmAtOnce();
    void timeZoneChangeReArmsInTheNewZone();
    void everyRunsOncePerPeriod_data();
    void everyRunsOncePerPeriod();
    void cancelling();
    void systemClockAlarmsAndZoneChanges();
    void systemClockHearsTheResumeFromLogind();

private:
    QList<bool> m_sleepSignals;
};

void tst_Chron::firstFireOfCalendarKinds_data()
{
    QTest::addColumn<ScheduleType>("type");
    QTest::addColumn<QString>("now");
    QTest::addColumn<QString>("first");
    QTest::newRow("later today") << ScheduleType::everyDay(9, 0, 0) << "2026-12-16 08:00:00"
                                 << "2026-12-16 09:00:00";
    // A time equal to now counts as already past, so the first fire is a full day later.
    QTest::newRow("equal to now") << ScheduleType::everyDay(9, 0, 0) << "2026-12-16 09:00:00"
                                  << "2026-12-17 09:00:00";
    QTest::newRow("earlier today") << ScheduleType::singleTimeAt(9, 0, 0) << "2026-12-16 10:00:00"
                                   << "2026-12-17 09:00:00";
    // Hour 25 means 01:00 on the following day. At 10:00 on the 16th the next such moment is 01:00
    // on the 17th.
    QTest::newRow("hours carry into the next day")
        << ScheduleType::everyDay(25, 0, 0) << "2026-12-16 10:00:00"
        << "2026-12-17 01:00:00";
    QTest::newRow("start of day") << ScheduleType::everyDayBeginning() << "2026-12-16 15:00:00"
                                  << "2026-12-17 00:00:00";
}

void tst_Chron::firstFireOfCalendarKinds()
{
    QFETCH(ScheduleType, type);
    QFETCH(QString, now);
    QFETCH(QString, first);
    Fixture f(now);
    const QString token = f.chron.schedule(type, f.record());
    QCOMPARE(token.size(), 36);
    QCOMPARE(token, token.toUpper());
    QCOMPARE(f.chron.nextFire(token), std::optional<QDateTime>(local(first)));
    // One millisecond short of the expected time nothing may have run yet; the next step then
    // lands exactly on it.
    f.clock->advanceTo(local(first).addMSecs(-1));
    QVERIFY(f.fires.isEmpty());
    f.clock->advanceTo(local(first));
    QCOMPARE(f.fires, QList<QDateTime> { local(first) });
    // A single-time job is forgotten once it has fired, whereas the daily kinds stay scheduled for
    // the next day.
    QCOMPARE(f.chron.isScheduled(token), type.kind != ScheduleType::Kind::singleTimeAt);
}

// Spring forward on 2026-03-29 and fall back on 2026-10-25 in Berlin; in São
// Paulo, 2018-11-04 began at 01:00, its midnight skipped.
void tst_Chron::dailyFiresKeepTheLocalTimeOfDay_data()
{
    QTest::addColumn<QByteArray>("zone");
    QTest::addColumn<ScheduleType>("type");
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<QStringList>("fires");
    // The night to the 29th loses an hour, so 09:00 comes only 23 hours after 09:00 on the 28th.
    // Adding a fixed 24 hours would give 10:00 from then on.
    QTest::newRow("time of day, spring")
        << QByteArray("Europe/Berlin") << ScheduleType::everyDay(9, 0, 0) << "2026-03-28 10:00:00"
        << "2026-03-31 10:00:00"
        << QStringList { "2026-03-29 09:00:00", "2026-03-30 09:00:00", "2026-03-31 09:00:00" };
    // The 25th lasts 25 hours, so 24 hours after its start would be 23:00 on the same day instead
    // of the next midnight.
    QTest::newRow("start of day, autumn")
        << QByteArray("Europe/Berlin") << ScheduleType::everyDayBeginning() << "2026-10-24 12:00:00"
        << "2026-10-27 12:00:00"
        << QStringList { "2026-10-25 00:00:00", "2026-10-26 00:00:00", "2026-10-27 00:00:00" };
    // The day whose midnight is missing starts at 01:00, but the days after it must return to
    // 00:00 and not keep the shifted hour.
    QTest::newRow("start of day, midnight skipped")
        << QByteArray("America/Sao_Paulo") << ScheduleType::everyDayBeginning() << "2018-11-03 12:00:00"
        << "2018-11-06 12:00:00"
        << QStringList { "2018-11-04 01:00:00", "2018-11-05 00:00:00", "2018-11-06 00:00:00" };
}

void tst_Chron::dailyFiresKeepTheLocalTimeOfDay()
{
    QFETCH(QByteArray, zone);
    // Comes before the fixture and the expected times are built, since both read their texts in
    // this zone.
    setZone(zone.constData());
    QFETCH(ScheduleType, type);
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(QStringList, fires);
    Fixture f(from);
    f.chron.schedule(type, f.record());
    // One single step over several days: the fake clock stops at each alarm on the way, and an
    // alarm that an action or a re-arm adds meanwhile is still served if it falls due before the
    // end.
    f.clock->advanceTo(local(to));
    QList<QDateTime> expected;
    for (const QString &fire : fires)
        expected.append(local(fire));
    QCOMPARE(f.fires, expected);
}

void tst_Chron::resumeAndClockSetsReArmAtOnce()
{
    Fixture f("2026-12-16 08:00:00");
    const QString token = f.chron.schedule(ScheduleType::everyDay(9, 0, 0), f.record());

    // Asleep from 08:00 to 10:00: nothing fired meanwhile; the resume runs the missed fire once.
    f.clock->jumpTo(local("2026-12-16 10:00:00"), true);
    QCOMPARE(f.fires, QList<QDateTime> { local("2026-12-16 10:00:00") });
    // Counted from the moment of the resume, 10:00, when 09:00 of that day has already passed.
    QCOMPARE(f.chron.nextFire(token), std::optional<QDateTime>(local("2026-12-17 09:00:00")));

    // The clock set back two days: the next fire is the next 09:00 from there.
    f.clock->jumpTo(local("2026-12-14 10:00:00"), true);
    QCOMPARE(f.chron.nextFire(token), std::optional<QDateTime>(local("2026-12-15 09:00:00")));
    // Still only the fire from the resume: moving the clock backwards runs nothing.
    QCOMPARE(f.fires.size(), 1);

    // A fire that comes before its wall-clock time (the clock was set back
    // unnoticed) re-arms instead of running.
    f.clock->jumpTo(local("2026-12-15 08:00:00"), false);
    f.clock->advanceTo(local("2026-12-15 08:00:00"));
    f.clock->advanceTo(local("2026-12-15 09:00:00"));
    QCOMPARE(f.fires.size(), 2);
    QCOMPARE(f.fires.last(), local("2026-12-15 09:00:00"));
}

void tst_Chron::timeZoneChangeReArmsInTheNewZone()
{
    Fixture f("2026-12-16 08:00:00");
    const QString token = f.chron.schedule(ScheduleType::everyDay(9, 0, 0), f.record());
    setZone("America/New_York"); // 08:00 in Berlin is 02:00 in New York
    // Reports a change without moving the clock, so only the meaning of "09:00" differs.
    f.clock->timeChanged();
    QVERIFY(f.fires.isEmpty());
    // Carries its zone explicitly and so does not depend on TZ. It is compared as milliseconds
    // since the epoch because only the instant matters: 09:00 here is 15:00 in Berlin.
    const QDateTime nineInNewYork(QDate(2026, 12, 16), QTime(9, 0), QTimeZone("America/New_York"));
    QCOMPARE(f.chron.nextFire(token)->toMSecsSinceEpoch(), nineInNewYork.toMSecsSinceEpoch());
    // Shows that a new alarm was really requested from the clock, not just that nextFire() reports
    // another time.
    QCOMPARE(f.clock->alarms.back().toMSecsSinceEpoch(), nineInNewYork.toMSecsSinceEpoch());
}

void tst_Chron::everyRunsOncePerPeriod_data()
{
    QTest::addColumn<ScheduleType>("type");
    QTest::addColumn<qint64>("periodNs");
    QTest::addColumn<int>("atOnce");
    // 1 h 2 min 3 s make 3600 + 120 + 3 = 3723 seconds.
    QTest::newRow("skip first") << ScheduleType::every(1, 2, 3, true) << qint64(3723'000'000'000) << 0;
    QTest::newRow("first at once") << ScheduleType::every(0, 0, 10, false) << qint64(10'000'000'000) << 1;
    // Zero and negative periods are raised to 100,000 ns, the same 0.1 ms that timerInterval()
    // uses as its minimum.
    QTest::newRow("zero period") << ScheduleType::every(0, 0, 0, true) << qint64(100'000) << 0;
    QTest::newRow("negative period") << ScheduleType::every(0, -5, 0, true) << qint64(100'000) << 0;
    // This many hours do not fit into 64 bits once converted to smaller units; the period is
    // capped at the largest interval.
    QTest::newRow("overflow") << ScheduleType::every(std::numeric_limits<qint64>::max(), 1, 0, true)
                              << std::numeric_limits<qint64>::max() << 0;
}

void tst_Chron::everyRunsOncePerPeriod()
{
    QFETCH(ScheduleType, type);
    QFETCH(qint64, periodNs);
    QFETCH(int, atOnce);
    Fixture f("2026-12-16 08:00:00");
    f.chron.schedule(type, f.record());
    // A first fire that is not skipped happens within schedule() itself, before the clock has
    // moved at all.
    QCOMPARE(f.fires.size(), atOnce);
    QCOMPARE(f.clock->intervals.back().count(), periodNs);
    // Only short periods are played through; for the others the requested interval has to be
    // enough.
    if (periodNs < 100'000'000'000) {
        // The fake clock counts in milliseconds and takes at least one: 100,000 ns divide to 0 and
        // are raised to 1. Two such steps must bring exactly two more fires.
        const qint64 ms = std::max<qint64>(1, periodNs / 1'000'000);
        f.clock->advanceTo(local("2026-12-16 08:00:00").addMSecs(2 * ms));
        QCOMPARE(f.fires.size(), atOnce + 2);
    }
}

void tst_Chron::cancelling()
{
    Fixture f("2026-12-16 08:00:00");
    const QString daily = f.chron.schedule(ScheduleType::everyDay(9, 0, 0), f.record());
    f.chron.cancel(daily);
    // Cancelling twice, or with a token that was never given out, does nothing.
    f.chron.cancel(daily);
    f.chron.cancel(QStringLiteral("not a token"));
    // The alarm must be gone from the clock too, not merely from the scheduler's own list.
    QCOMPARE(f.clock->pending(), std::size_t(0));

    const QString once = f.chron.schedule(ScheduleType::singleTimeAt(8, 30, 0), f.record());
    f.chron.schedule(ScheduleType::every(0, 1, 0, true), f.record());
    f.clock->advanceTo(local("2026-12-16 08:30:00"));
    QVERIFY(!f.chron.isScheduled(once));
    f.chron.cancel(once);
    // The minute job runs 30 times from 08:01 to 08:30 inclusive, and the single one once at
    // 08:30: 30 + 1 = 31.
    QCOMPARE(f.fires.size(), 31);

    // Cancelling everything from inside a fire and scheduling anew, as the
    // start-of-day refresh does.
    f.chron.cancelAll();
    f.chron.schedule(ScheduleType::everyDayBeginning(), [&] {
        // Removes the very job whose action is running, so that action has to survive its own
        // cancellation and still be able to schedule.
        f.chron.cancelAll();
        f.chron.schedule(ScheduleType::everyDayBeginning(), f.record());
    });
    f.chron.schedule(ScheduleType::everyDay(23, 0, 0), f.record());
    QCOMPARE(f.chron.count(), std::size_t(2));
    f.clock->advanceTo(local("2026-12-18 12:00:00"));
    // What remains is the job made inside the fire. The 23:00 job was cancelled at 00:00 on the
    // 17th, so it stays silent that evening.
    QCOMPARE(f.chron.count(), std::size_t(1));
    QCOMPARE(f.fires.size(), 31 + 2); // 23:00 on the 16th, then the new start-of-day on the 18th
    QCOMPARE(f.fires.last(), local("2026-12-18 00:00:00"));
}

void tst_Chron::systemClockAlarmsAndZoneChanges()
{
    QTemporaryDir dir;
    const QString zoneFile = dir.filePath(QStringLiteral("timezone"));
    QFile file(zoneFile);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("Europe/Berlin\n");
    file.close();
    // The clock is told which file names the zone, so the test can rewrite one of its own.
    SystemChronClock clock(QDBusConnection(QString()), { zoneFile });
    int changes = 0;
    clock.setTimeChangeHandler([&] { ++changes; });

    bool passed = false;
    bool soon = false;
    // An alarm set for a minute ago has to fire as well. Both handles are kept in variables
    // because destroying one stops its timer.
    const auto past = clock.alarmAt(QDateTime::currentDateTime().addSecs(-60), [&] { passed = true; });
    const auto ahead = clock.alarmAt(QDateTime::currentDateTime().addMSecs(50), [&] { soon = true; });
    QTRY_VERIFY(passed);
    QTRY_VERIFY(soon);

    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write("Asia/Tokyo\n");
    file.close();
    // Truncating and writing may be noticed as separate changes, so at least one is expected, not
    // an exact number.
    QTRY_VERIFY_WITH_TIMEOUT(changes > 0, 10000);
}

void tst_Chron::systemClockHearsTheResumeFromLogind()
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        QSKIP("no session bus");
    const QString name = QStringLiteral("fake-logind");
    // The fake logind talks over a connection of its own, which gives it a unique name different
    // from the one of the listening side.
    QDBusConnection logind = QDBusConnection::connectToBus(QDBusConnection::SessionBus, name);
    // Match rules are added without waiting for the bus: a call answered after
    // them proves the bus has them before anything is sent from elsewhere.
    const auto roundTrip = [&] {
        // GetId is answered by the bus itself, so no other service has to be running.
        const QDBusMessage id = bus.call(QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.DBus"),
            QStringLiteral("/org/freedesktop/DBus"), QStringLiteral("org.freedesktop.DBus"),
            QStringLiteral("GetId")));
        QCOMPARE(id.type(), QDBusMessage::ReplyMessage);
    };
    // The bus connection matches signals by their sender's unique name, which it
    // learns from the owner change: signals sent before that would be dropped.
    QDBusServiceWatcher owner(QStringLiteral("org.freedesktop.login1"), bus,
        QDBusServiceWatcher::WatchForRegistration);
    QSignalSpy registered(&owner, &QDBusServiceWatcher::serviceRegistered);
    // The watcher's match rule has to be in force before the name is taken, or the registration
    // could go unseen.
    roundTrip();
    QVERIFY(logind.registerService(QStringLiteral("org.freedesktop.login1")));
    QTRY_COMPARE(registered.count(), 1);
    {
        // The scope ends the clock's life before the name is given up and the connection closed.
        // The file named here is never created, so only the bus signal can raise the count.
        QTemporaryDir dir;
        SystemChronClock clock(bus, { dir.filePath(QStringLiteral("timezone")) });
        int changes = 0;
        clock.setTimeChangeHandler([&] { ++changes; });
        // The test listens to the same signal itself, which lets it tell when both messages have
        // arrived.
        QVERIFY(bus.connect(QStringLiteral("org.freedesktop.login1"),
            QStringLiteral("/org/freedesktop/login1"), QStringLiteral("org.freedesktop.login1.Manager"),
            QStringLiteral("PrepareForSleep"), this, SLOT(sleepSignal(bool))));
        // Both subscriptions, the clock's and the test's, must have reached the bus before the
        // first signal is sent.
        roundTrip();
        const auto signal = [&](bool start) {
            QDBusMessage message = QDBusMessage::createSignal(QStringLiteral("/org/freedesktop/login1"),
                QStringLiteral("org.freedesktop.login1.Manager"), QStringLiteral("PrepareForSleep"));
            message << start;
            QVERIFY(logind.send(message));
        };
        // The argument is true when the machine is about to sleep and false when it has woken up.
        signal(true);
        signal(false);
        // Once both signals are seen here, a count of one means that one of them was ignored, not
        // that it is still on its way.
        QTRY_COMPARE(m_sleepSignals, (QList<bool> { true, false }));
        QTRY_COMPARE(changes, 1);
        // Gives a late second notification the chance to arrive before the count is checked again.
        QCoreApplication::processEvents();
        QCOMPARE(changes, 1); // going to sleep is no change
    }
    logind.unregisterService(QStringLiteral("org.freedesktop.login1"));
    QDBusConnection::disconnectFromBus(name);
}

int main(int argc, char **argv)
{
    // The reason for a hand-written main(): the zone has to be in place before the application
    // object exists, and init() would run only later.
    setZone("Europe/Berlin");
    QCoreApplication app(argc, argv);
    tst_Chron test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_Chron.moc"
