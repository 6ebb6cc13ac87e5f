/*
 * Drives a Stats model through recording, recovery, legacy migration, deletion, merging and
 * restoring, and checks both what it holds in memory and the files it leaves behind. Tests build
 * their models through makeModel(), so two models made in one test work on the same directory and
 * the same movable clock. Disk writes run on the store's io queue, so a test has to call drain()
 * before it looks at a file. writeRunning() plants a running-session file as an earlier process
 * would have left it, and has to come before the model that is meant to find it.
 */
#include "StatsFixtures.h"
#include "StatsTestClock.h"

#include "Platform/DispatchQueue.h"
#include "Platform/NotificationCenter.h"
#include "Tavelune/Stats/Stats.h"
#include "Tavelune/Stats/StatsCalendar.h"
#include "Tavelune/WhatsNew/DiagLog.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace Tavelune;
using namespace StatsFixtures;

class tst_Stats : public QObject
{
    Q_OBJECT
private slots:
    // QtTest calls this before each test function and also before each row of a data-driven one,
    // so the rows of finishStatus and recovery start from an empty directory too.
    void init();
    void freshModel();
    void recordingRoad();
    void finishStatus_data();
    void finishStatus();
    void heartbeatEvery30Seconds();
    void recovery_data();
    void recovery();
    void recoveryDropsRecordedSessionOnce();
    void insertOrReplaceNeedsNewerCopy();
    void externalWriterIsMergedBack();
    void legacyMigration();
    void deletions();
    void projectDeletionDetachesAndRestores();
    void mergeExternal();
    void restoreRecreatesDeletedProject();

private:
    // Building a second model over the same m_tmp acts as a relaunch: it reads what the first one
    // wrote. Without an argument the settings binding is empty.
    std::unique_ptr<Stats> makeModel(Stats::SettingsBinding settings = {})
    {
        return std::make_unique<Stats>(Stats::Environment{m_tmp->path(), m_clock.clock(), std::move(settings)});
    }
    // Queues an empty block and waits for it, which means the writes queued earlier have finished.
    // QVERIFY in a helper returns from the helper alone, so a failure here is recorded while the
    // calling test goes on.
    void drain(Stats &model) { QVERIFY(model.store().io()->sync([] {}).has_value()); }
    // Goes through a store of its own with no model attached, and waits on that store's queue so
    // the file is complete when the caller builds a model.
    void writeRunning(const TimerSession &s)
    {
        auto store = StatsStore::make(m_tmp->path(), m_clock.clock());
        store->writeRunningSession(s, store->runningPath());
        QVERIFY(store->io()->sync([] {}).has_value());
    }

    std::unique_ptr<QTemporaryDir> m_tmp;
    // A model takes its clock once, at construction, yet tests move the time afterwards and expect
    // the model to follow. advance() takes milliseconds: 29'000 goes with a heartbeat of 29
    // seconds.
    StatsTestClock m_clock;
};

void tst_Stats::init()
{
    // Day keys depend on the local zone. With UTC, 23:50Z on 5 March belongs to 2024-03-05 on
    // whatever machine runs the tests.
    qputenv("TZ", "UTC");
    m_tmp = std::make_unique<QTemporaryDir>();
    m_clock.set(utc("2024-03-05T10:00:00Z"));
}

void tst_Stats::freshModel()
{
    auto model = makeModel();
    QCOMPARE(model->file(), StatsFile{});
    QVERIFY(!model->isRunning());
    QVERIFY(model->byDay().isEmpty());
    // The counter starts at 1, not 0; heartbeatEvery30Seconds uses this baseline to show that
    // nothing has raised it.
    QCOMPARE(model->dataVersion(), 1);
    QCOMPARE(model->undoManager().levelsOfUndo(), 100);
    // A day without sessions yields an empty record carrying the requested key, so callers need no
    // separate case for it.
    QCOMPARE(model->dailyStats("2024-03-05"), DailyStats::empty("2024-03-05"));
}

void tst_Stats::recordingRoad()
{
    auto model = makeModel();
    const QUuid project = uuid(77);
    // The project is taken from this provider when a session begins and stamped on the running
    // session; beginRunningSession itself gets no project.
    model->currentProjectProvider = [project] { return std::optional<QUuid>(project); };
    QSignalSpy changed(model.get(), &Stats::statsDidChange);
    int posted = 0;
    // Changes are announced twice, as a Qt signal and through the notification center. Counting
    // both lets the test demand one post for each emission. The lambda holds a reference to the
    // local counter, hence the removeObserver() at the end.
    auto token = Platform::NotificationCenter::defaultCenter().addObserver(
        Stats::didChangeNotification, model.get(), nullptr, [&](const Platform::Notification &) { ++posted; });

    // Ten minutes before midnight, so that the session ends on the next day and the test can tell
    // which of the two days it is filed under.
    m_clock.set(utc("2024-03-05T23:50:00Z"));
    model->beginRunningSession(SessionType::work, 1500);
    // A copy, because running() is empty after the finish while the identifier and day key are
    // still needed for the checks.
    const TimerSession started = *model->running();
    model->beginSession(SessionType::break_, 300); // ignored while one runs
    QCOMPARE(model->running()->id, started.id);
    QCOMPARE(model->running()->projectId, project);
    QCOMPARE(model->running()->localDateKey, "2024-03-05");
    drain(*model);
    // The session is on disk while it is still running; this file is what recovery later works
    // from.
    QCOMPARE(model->store().readRunningSession()->id, started.id);

    m_clock.advance(60'000);
    // Changing the plan does not count as a sign of life: lastSeenAt keeps its value although a
    // minute has passed. It does not touch recorded statistics either, so no change is signalled.
    model->setRunningPlannedDuration(1800);
    QCOMPARE(model->running()->lastSeenAt, started.lastSeenAt);
    QCOMPARE(changed.count(), 0);

    m_clock.set(utc("2024-03-06T00:20:00Z"));
    // 1700 seconds fall short of the changed plan of 1800, which gives shortened. Measured against
    // the original 1500 the session would have been completed.
    model->finishRunningSession(1700, SessionStopReason::manual);
    QVERIFY(!model->isRunning());
    QCOMPARE(model->lastFinishedSessionId(), started.id);
    QVERIFY(model->contains(started)); // still under the day it began
    QVERIFY(model->file().sessions.at(0).status == SessionStatus::shortened);
    QVERIFY(changed.count() >= 1);
    QCOMPARE(posted, changed.count());
    // Noon only selects the day. The whole 1700 seconds count for 5 March, even though 20 of the
    // 30 minutes between start and finish lie after midnight.
    QCOMPARE(model->activeSeconds(utc("2024-03-05T12:00:00Z"), SessionType::work), 1700.0);
    drain(*model);
    // Finishing has to remove the running file, or the next launch would take the recorded session
    // for an abandoned one.
    QVERIFY(!QFileInfo::exists(model->store().runningPath()));
    QFile written(model->store().databasePath());
    QVERIFY(written.open(QIODevice::ReadOnly));
    QCOMPARE(StatsFile::decode(written.readAll())->sessions.size(), 1);
    Platform::NotificationCenter::defaultCenter().removeObserver(token);
}

// The rows pin down how the status is chosen. A reset cancels, and so does less than 60 seconds of
// activity; reaching the plan completes, and anything in between is shortened. With a plan of 0
// there is nothing to fall short of, so 60 seconds complete it.
void tst_Stats::finishStatus_data()
{
    QTest::addColumn<qint64>("planned");
    QTest::addColumn<qint64>("active");
    QTest::addColumn<int>("reason");
    QTest::addColumn<int>("status");
    QTest::addColumn<qint64>("stored");
    const int manual = int(SessionStopReason::manual);
    // Negative activity is stored as 0, which then lies under the 60-second limit.
    QTest::newRow("negative") << 1500LL << -5LL << manual << int(SessionStatus::cancelled) << 0LL;
    QTest::newRow("59 s") << 1500LL << 59LL << manual << int(SessionStatus::cancelled) << 59LL;
    QTest::newRow("60 s") << 1500LL << 60LL << manual << int(SessionStatus::shortened) << 60LL;
    QTest::newRow("full plan") << 1500LL << 1500LL << manual << int(SessionStatus::completed) << 1500LL;
    QTest::newRow("one short") << 1500LL << 1499LL << manual << int(SessionStatus::shortened) << 1499LL;
    QTest::newRow("no plan") << 0LL << 60LL << manual << int(SessionStatus::completed) << 60LL;
    // The full plan was reached, which would otherwise mean completed; the stop reason takes
    // precedence over the duration.
    QTest::newRow("reset") << 1500LL << 1500LL << int(SessionStopReason::reset) << int(SessionStatus::cancelled)
                           << 1500LL;
}

void tst_Stats::finishStatus()
{
    QFETCH(qint64, planned);
    QFETCH(qint64, active);
    QFETCH(int, reason);
    QFETCH(int, status);
    QFETCH(qint64, stored);
    auto model = makeModel();
    model->beginSession(SessionType::work, planned);
    model->finishRunningSession(active, SessionStopReason(reason));
    // Cancelled sessions are recorded as well, so index 0 exists in each row. The clock stands
    // still here: the duration comes from the argument, not from elapsed time.
    const TimerSession &s = model->file().sessions.at(0);
    QCOMPARE(int(s.status), status);
    QCOMPARE(s.activeDurationSec, stored);
    QVERIFY(s.stopReason == SessionStopReason(reason));
}

// Beats are throttled by clock time, and the second argument forces one through. At 29 seconds a
// plain beat is ignored and a forced one is taken; 30 seconds after that a plain beat is accepted
// again.
void tst_Stats::heartbeatEvery30Seconds()
{
    auto model = makeModel();
    model->beginSession(SessionType::work, 1500);
    m_clock.advance(29'000);
    model->heartbeat(29, false);
    QVERIFY(!model->running()->activeDurationSec);
    model->heartbeat(29, true);
    QCOMPARE(model->running()->activeDurationSec, 29);
    m_clock.advance(30'000);
    // The accepted value replaces the earlier 29 rather than being compared with it, and a
    // negative one is stored as 0.
    model->heartbeat(-3, false);
    QCOMPARE(model->running()->activeDurationSec, 0);
    QCOMPARE(model->running()->lastSeenAt, *m_clock.time);
    // Beats change the running session alone, so views that follow the data version have nothing
    // to refresh.
    QCOMPARE(model->dataVersion(), 1);
}

// A session is resumed if the toggle is on, this is not the first run, it was last seen between 0
// and 28799 seconds ago, and at least 10 seconds of its plan remain. Otherwise it is closed, and
// the log line names the reason.
void tst_Stats::recovery_data()
{
    QTest::addColumn<bool>("restoreWanted");
    QTest::addColumn<bool>("firstRun");
    QTest::addColumn<qint64>("planned");
    QTest::addColumn<qint64>("active"); // -1: absent
    QTest::addColumn<qint64>("ranSec"); // start to last seen
    QTest::addColumn<qint64>("gapSec"); // last seen to now
    QTest::addColumn<QString>("log");
    QTest::addColumn<int>("status"); // -1: restored
    QTest::addColumn<qint64>("restoredElapsed");
    const int restored = -1;
    // The log uses the stored spelling, so SessionType::work appears as focus. The placeholder
    // takes the reason.
    const QString closed = QString::fromUtf8("found running.json type=focus \u2192 closed as app_closed (%1)");
    QTest::newRow("toggle off") << false << false << 1500LL << 600LL << 700LL << 60LL << closed.arg("toggle off")
                                << int(SessionStatus::shortened) << 0LL;
    QTest::newRow("first run") << true << true << 1500LL << 600LL << 700LL << 60LL << closed.arg("first run")
                               << int(SessionStatus::shortened) << 0LL;
    // The plan is one second over the limit of 86400. recovery() branches on this value and
    // returns before the log and status columns are compared.
    QTest::newRow("insane") << true << false << 86401LL << -1LL << 700LL << 60LL << closed.arg("insane record")
                            << int(SessionStatus::completed) << 0LL;
    // One second inside the age limit. The remaining time is the plan less the active time, 1500 -
    // 600 = 900, and not the plan less the 700 seconds between start and last sighting.
    QTest::newRow("just fresh") << true << false << 1500LL << 600LL << 700LL << 28799LL
                                << QString::fromUtf8("found running.json type=focus \u2192 restore 900s remaining")
                                << restored << 600LL;
    // The limit itself already counts as stale: 28800 seconds is refused where 28799 was accepted.
    QTest::newRow("stale") << true << false << 1500LL << 600LL << 700LL << 28800LL << closed.arg("stale 28800s")
                           << int(SessionStatus::shortened) << 0LL;
    // A clock set back can put the last sighting after now. The negative age is treated as stale,
    // not as very fresh.
    QTest::newRow("seen in the future") << true << false << 1500LL << 600LL << 700LL << -5LL
                                        << closed.arg("stale -5s") << int(SessionStatus::shortened) << 0LL;
    QTest::newRow("ten left") << true << false << 1500LL << 1490LL << 1495LL << 60LL
                              << QString::fromUtf8("found running.json type=focus \u2192 restore 10s remaining")
                              << restored << 1490LL;
    // 1500 - 1491 leaves 9 seconds, too few to resume. The session is still short of its plan, so
    // it closes as shortened and is not rounded up to completed.
    QTest::newRow("nine left") << true << false << 1500LL << 1491LL << 1495LL << 60LL << closed.arg("remaining 9s")
                               << int(SessionStatus::shortened) << 0LL;
    // With no active time stored, the span from start to last sighting stands in: 1500 - 1600 =
    // -100 remaining. The plan was exceeded, so the session closes as completed.
    QTest::newRow("overran") << true << false << 1500LL << -1LL << 1600LL << 60LL << closed.arg("remaining -100s")
                             << int(SessionStatus::completed) << 0LL;
    QTest::newRow("short run") << false << false << 1500LL << -1LL << 50LL << 60LL << closed.arg("toggle off")
                               << int(SessionStatus::cancelled) << 0LL;
}

void tst_Stats::recovery()
{
    QFETCH(bool, restoreWanted);
    QFETCH(bool, firstRun);
    QFETCH(qint64, planned);
    QFETCH(qint64, active);
    QFETCH(qint64, ranSec);
    QFETCH(qint64, gapSec);
    QFETCH(QString, log);
    QFETCH(int, status);
    QFETCH(qint64, restoredElapsed);

    TimerSession r = session(3);
    r.status = SessionStatus::running;
    // The fixture describes a finished session; its end and stop reason have to go before it can
    // pass for one that is running.
    r.endedAt.reset();
    r.stopReason.reset();
    r.plannedDurationSec = planned;
    r.activeDurationSec = active < 0 ? std::nullopt : std::optional<qint64>(active);
    r.lastSeenAt = r.startedAt.addSecs(ranSec);
    r.updatedAt = r.lastSeenAt;
    // Now is derived from the last sighting, so the age in each row is exact to the second
    // whatever start the fixture uses.
    const QDateTime now = r.lastSeenAt.addSecs(gapSec);
    m_clock.set(now);
    writeRunning(r);
    // An implausible file is not read back at all; the model starts without a running session.
    if (planned > 86400) {
        // The message is logged while the model is being constructed, so the expectation has to be
        // registered first. QtTest also fails the row if the message does not come.
        QTest::ignoreMessage(QtCriticalMsg,
                             "running.json не прошёл проверку достоверности, брошенная сессия не восстановлена");
        auto model = makeModel();
        QVERIFY(!model->isRunning());
        return;
    }
    auto model = makeModel();
    QVERIFY(model->isRunning());
    const auto result = model->recoverAbandonedSession(restoreWanted, firstRun, now);
    // The log is shared by the whole process, so only its latest entry is read, and endsWith()
    // skips whatever stands before the tag.
    QVERIFY(DiagLog::shared().last(1).at(0).endsWith("[restore] " + log));
    if (status == -1) {
        // On a restore the caller gets the plan and the elapsed seconds to continue its countdown
        // from. The session stays running and nothing is recorded yet.
        QCOMPARE(result, (Stats::RecoveredCountdown{SessionType::work, planned, restoredElapsed}));
        QVERIFY(model->isRunning());
        QVERIFY(model->file().sessions.empty());
        return;
    }
    QVERIFY(!result);
    QVERIFY(!model->isRunning());
    const TimerSession &closedSession = model->file().sessions.at(0);
    QCOMPARE(int(closedSession.status), status);
    // The end is the last sighting, not the moment of recovery; a session found eight hours later
    // does not gain those hours.
    QCOMPARE(closedSession.endedAt, r.lastSeenAt);
    QVERIFY(closedSession.stopReason == SessionStopReason::appClosed);
    // A stored copy is replaced only by a newer one, so closing has to move updatedAt forward for
    // the closed version to win over the running one.
    QVERIFY(closedSession.updatedAt > r.updatedAt);
    drain(*model);
    QVERIFY(!QFileInfo::exists(model->store().runningPath()));
    QVERIFY(!model->recoverAbandonedSession(restoreWanted, firstRun, now));
}

// Covers a running file left behind although its session already reached the database, as when a
// process stops between the two steps. The file has to go without a second record being added.
void tst_Stats::recoveryDropsRecordedSessionOnce()
{
    TimerSession s = session(4);
    {
        auto model = makeModel();
        model->insertOrReplace(s);
        model->dedupeSessionsAndSave();
        model->upsertProjects({project(1)});
        // The second model reads the database from disk. If this write were still pending, it
        // would not recognise the session as recorded.
        drain(*model);
    }
    s.status = SessionStatus::running;
    writeRunning(s);
    auto model = makeModel();
    // Restoring is asked for, yet the recorded copy decides: no countdown is returned.
    QVERIFY(!model->recoverAbandonedSession(true, false, *m_clock.time));
    QVERIFY(DiagLog::shared().last(1).at(0).endsWith(
        QString::fromUtf8("[restore] found running.json type=focus \u2192 dropped, already in database")));
    QCOMPARE(model->file().sessions.size(), 1);
    drain(*model);
    QVERIFY(!QFileInfo::exists(model->store().runningPath()));
}

void tst_Stats::insertOrReplaceNeedsNewerCopy()
{
    auto model = makeModel();
    TimerSession s = session(1);
    model->insertOrReplace(s);
    const qint64 version = model->dataVersion();
    TimerSession same = s;
    same.label = "other";
    // Both copies carry the same updatedAt, and a tie keeps the stored one. The label stays unset
    // and the version does not move, so observers see no change.
    model->insertOrReplace(same);
    QCOMPARE(model->dataVersion(), version);
    QVERIFY(!model->file().sessions[0].label);

    // Indexed and counted under the stored key, whatever the start time says.
    TimerSession elsewhere = session(2);
    elsewhere.localDateKey = "2024-03-07";
    model->insertOrReplace(elsewhere);
    QVERIFY(model->contains(elsewhere));
    TimerSession moved = elsewhere;
    moved.localDateKey = "2024-03-05";
    // The lookup goes to the day named by localDateKey, so the same identifier under another day
    // is not found.
    QVERIFY(!model->contains(moved));
    QCOMPARE(model->dailyStats("2024-03-07").focusSessionCount, 1);
    // Only the first session is listed under the 5th; the second was filed under the 7th.
    QCOMPARE(model->sessions(utc("2024-03-05T12:00:00Z"), SessionType::work).size(), 1u);
}

void tst_Stats::externalWriterIsMergedBack()
{
    auto model = makeModel();
    model->beginSession(SessionType::work, 60);
    model->finishRunningSession(60, SessionStopReason::auto_);
    drain(*model);
    QCoreApplication::processEvents();
    // Another process writes a session of its own into the file.
    auto other = StatsStore::make(m_tmp->path(), m_clock.clock());
    StatsFile theirs;
    theirs.sessions = {session(9, "2024-03-04T09:00:00Z")};
    // This file holds only the foreign session, so the one the model recorded is gone from disk.
    // The model's next save must join both sides: its first session, the foreign one and the new
    // break make three.
    other->save(theirs);
    QVERIFY(other->io()->sync([] {}).has_value());

    QSignalSpy merged(model.get(), &Stats::statsDidMergeExternal);
    model->beginSession(SessionType::break_, 300);
    model->finishRunningSession(300, SessionStopReason::auto_);
    // The merge result reaches the model through the event loop, so the count is polled while
    // events run instead of being read at once.
    QTRY_COMPARE(merged.count(), 1);
    QCOMPARE(model->file().sessions.size(), 3);
    QVERIFY(model->contains(theirs.sessions[0]));
}

void tst_Stats::legacyMigration()
{
    LegacyStatsSettings settings;
    const QDateTime day = utc("2024-03-01T09:00:00Z");
    // Three of these six survive. The duration of 86400 and the negative one are refused, and the
    // last two are identical and become one session. Zero is accepted, as the first row shows.
    settings.stats = {{day, 0, LegacySessionType::work},
                      {day.addSecs(3600), 59.9, LegacySessionType::break_},
                      {day.addSecs(7200), 86400, LegacySessionType::work},
                      {day.addSecs(9000), -1, LegacySessionType::work},
                      {day.addSecs(10000), 1500, LegacySessionType::work},
                      {day.addSecs(10000), 1500, LegacySessionType::work}};
    // Both halves of the binding work on this one object, so the test can see what the model
    // writes back to the settings.
    auto stored = std::make_shared<LegacyStatsSettings>(settings);
    Stats::SettingsBinding binding{[stored] { return *stored; },
                                   [stored](const LegacyStatsSettings &s) { *stored = s; }};
    auto model = makeModel(binding);
    QCOMPARE(model->file().sessions.size(), 3);
    const auto &sessions = model->file().sessions;
    QCOMPARE(sessions[0].activeDurationSec, 0);
    QVERIFY(sessions[0].status == SessionStatus::completed);
    QVERIFY(sessions[1].type == SessionType::break_);
    // Fractions are cut off, not rounded: 59.9 becomes 59.
    QCOMPARE(sessions[1].activeDurationSec, 59);
    // Old entries carry no planned duration, so a migrated session is marked legacy and reports no
    // plan.
    QVERIFY(sessions[2].legacy && !sessions[2].hasPlan());
    QVERIFY(stored->statsMigratedToFile);
    QVERIFY(stored->stats.empty());
    QVERIFY(QFileInfo::exists(m_tmp->path() + "/sessions-legacy-backup.json"));

    // Run again (as after a failed write): the same identifiers, nothing doubled.
    stored->statsMigratedToFile = false;
    stored->stats = settings.stats;
    auto again = makeModel(binding);
    QCOMPARE(again->file().sessions.size(), 3);

    *stored = {};
    // Remove the earlier backup so that its absence means something below: with no old entries the
    // migration is marked as done, but no backup is written.
    QVERIFY(QFile::remove(m_tmp->path() + "/sessions-legacy-backup.json"));
    makeModel(binding);
    QVERIFY(stored->statsMigratedToFile);
    QVERIFY(!QFileInfo::exists(m_tmp->path() + "/sessions-legacy-backup.json"));
}

void tst_Stats::deletions()
{
    auto model = makeModel();
    // The fraction shows that deletion stamps are cut to whole seconds: 10:00:00.900 is returned
    // as 10:00:00.
    m_clock.set(utc("2024-03-05T10:00:00.900Z"));
    TimerSession a = session(1, "2024-03-05T08:00:00Z"), b = session(2, "2024-03-05T08:00:00Z");
    TimerSession cancelled = session(3, "2024-03-05T09:00:00Z");
    cancelled.status = SessionStatus::cancelled;
    TimerSession pause = session(4, "2024-03-05T09:30:00Z");
    pause.type = SessionType::break_;
    TimerSession yesterday = session(5, "2024-03-04T09:00:00Z");
    for (const auto &s : {a, b, cancelled, pause, yesterday})
        model->insertOrReplace(s);

    QVERIFY(!model->deleteSession(uuid(99)));
    QVERIFY(model->file().tombstones.empty());
    // Unlike the single deletion above, the bulk one leaves a tombstone for an identifier it does
    // not hold, and returns the stamp.
    QCOMPARE(model->deleteSessions({uuid(98)}), utc("2024-03-05T10:00:00Z"));
    QCOMPARE(model->file().tombstones.size(), 1);

    model->deleteLastTodaySession(SessionType::work); // equal starts: the later in the index goes
    // Left are a, the cancelled session and the break. The cancelled one starts at 09:00, later
    // than a and b, but was passed over because it does not count as work done.
    QCOMPARE(model->byDay()["2024-03-05"].size(), 3u);
    QVERIFY(model->contains(a) && !model->contains(b));

    model->deleteTodaySessions(SessionType::work);
    QVERIFY(!model->contains(a));
    QVERIFY(model->contains(cancelled) && model->contains(pause) && model->contains(yesterday));

    QCOMPARE(model->deleteSession(yesterday.id), utc("2024-03-05T10:00:00Z"));
    // Removing the last session of a day removes its key from the index as well, instead of
    // leaving an empty list.
    QVERIFY(!model->byDay().contains("2024-03-04"));
    QCOMPARE(model->dailyStats("2024-03-04"), DailyStats::empty("2024-03-04"));

    QVERIFY(!model->restoreDeletedSession(yesterday)); // retired
    QVERIFY(!model->restoreDeletedSession(pause));     // present
    TimerSession back = yesterday;
    // A deleted identifier cannot be used again. The replacement is derived from the old
    // identifier and the deletion stamp, so restoring the same deletion twice arrives at the same
    // session. It has to use the whole-second stamp.
    back.id = StatsFile::stableUUID(yesterday.id, utc("2024-03-05T10:00:00Z"));
    QVERIFY(model->restoreDeletedSession(back));
    QVERIFY(model->contains(back));
}

void tst_Stats::projectDeletionDetachesAndRestores()
{
    auto model = makeModel();
    const StatsProject p = project(10);
    model->upsertProjects({p});
    TimerSession tagged = session(1);
    tagged.projectId = p.id;
    tagged.updatedAt = utc("2030-01-01T00:00:00Z"); // in the future
    model->insertOrReplace(tagged);
    model->currentProjectProvider = [&] { return std::optional<QUuid>(p.id); };
    model->beginSession(SessionType::work, 1500);
    const QUuid runningId = model->running()->id;

    // Deleting the project clears projectId on its sessions, so the members have to be noted
    // beforehand for a restore to find them.
    const QSet<QUuid> members{tagged.id, runningId};
    QVERIFY(model->deleteProject(p.id));
    QVERIFY(model->file().projects.empty());
    QVERIFY(!model->file().sessions[0].projectId);
    // The clock reads 2024, earlier than the stored stamp. One second is added to the old value
    // instead, because the detached copy must be newer than the old one to win a merge.
    QCOMPARE(model->file().sessions[0].updatedAt, utc("2030-01-01T00:00:01Z"));
    // The day index is checked beside the file, since both have to show the detachment.
    QCOMPARE(model->byDay()["2024-03-05"][0].projectId, std::nullopt);
    QVERIFY(!model->running()->projectId);
    drain(*model);
    QVERIFY(!model->store().readRunningSession()->projectId);

    QVERIFY(!model->restoreDeletedProject(p, members)); // retired identifier
    StatsProject again = p;
    again.id = uuid(11);
    // The count of 2 covers the recorded session and the running one.
    QCOMPARE(model->restoreDeletedProject(again, members), 2);
    QCOMPARE(model->running()->projectId, again.id);

    // Re-tagging the running session touches only it and its file.
    const qint64 version = model->dataVersion();
    QVERIFY(model->assignSession(runningId, std::nullopt));
    QCOMPARE(model->dataVersion(), version);
    QVERIFY(model->assignSession(tagged.id, std::nullopt));
    // A recorded session is part of the statistics, so re-tagging it raises the version by one.
    QCOMPARE(model->dataVersion(), version + 1);
    QVERIFY(!model->assignSession(uuid(404), std::nullopt));
}

void tst_Stats::mergeExternal()
{
    auto model = makeModel();
    model->insertOrReplace(session(1));
    model->upsertProjects({project(1)});
    // Merging with an empty file gives the same records in merge order, the order a merge result
    // is compared in.
    const StatsFile own = model->file().merged({});
    StatsFile live = own;
    model->reloadIndexes({}); // bring the live lists into merge order
    const qint64 version = model->dataVersion();

    QTest::ignoreMessage(QtInfoMsg, QRegularExpression(QString::fromUtf8(
        "^stats: merge import: \\+0 sessions \\+0 projects \\+0 graves \u2192 no-op \\(\\d+\\.\\d ms\\)$")));
    // Merging a file with its own content must be recognised as no change; the version stays put
    // and no refresh follows.
    QCOMPARE(model->mergeExternal(own, "import"), StatsMergeSummary{});
    QCOMPARE(model->dataVersion(), version);

    StatsFile external;
    external.sessions = {session(2, "2024-03-06T10:00:00Z")};
    external.projects = {project(2)};
    QTest::ignoreMessage(QtInfoMsg, QRegularExpression(QString::fromUtf8(
        "^stats: merge import: \\+1 sessions \\+1 projects \\+0 graves \u2192 changed \\(\\d+\\.\\d ms\\)$")));
    QCOMPARE(model->mergeExternal(external, "import"), (StatsMergeSummary{true, 1, 1, 0, 0, 0}));

    external = {};
    external.tombstones = {grave(1, "2024-03-05T11:00:00Z")};
    // The tombstone retires project 1, hence one project fewer and one grave more, with the
    // session count unchanged.
    QCOMPARE(model->mergeExternal(external, "import"), (StatsMergeSummary{true, 0, -1, 1, 0, 1}));
    // Negative counts are written with the minus sign U+2212, not a hyphen, so a pattern matching
    // such a log line needs that character.
    QCOMPARE(Stats::signedCount(-1), QString::fromUtf8("\u22121"));

    external = {};
    TimerSession newer = model->file().sessions.at(0);
    newer.label = "renamed";
    newer.updatedAt = newer.updatedAt.addSecs(5);
    external.sessions = {newer};
    // The counts stay as they were, yet the merge reports a change: five seconds newer is enough
    // for the incoming copy to replace the stored one.
    QCOMPARE(model->mergeExternal(external, "import"), (StatsMergeSummary{true, 0, 0, 0, 1, 0}));
}

void tst_Stats::restoreRecreatesDeletedProject()
{
    auto model = makeModel();
    const StatsProject p = project(10);
    TimerSession s = session(1);
    s.projectId = p.id;
    model->upsertProjects({p});
    model->insertOrReplace(s);
    // A copy from before the deletion, in which the session still points to the project.
    StatsFile backup = model->file();
    m_clock.set(utc("2024-03-06T08:00:00Z"));
    const auto stamp = model->deleteProject(p.id);
    QVERIFY(stamp);

    m_clock.set(utc("2024-03-07T08:00:00Z"));
    const QUuid recreated = StatsFile::stableUUID(p.id, *stamp);
    const auto plan = model->file().makeRestorePlan(backup, *m_clock.time);
    // Planning the same backup at the same time twice gives equal plans, because new identifiers
    // are derived and not random.
    QCOMPARE(plan, model->file().makeRestorePlan(backup, *m_clock.time));
    QCOMPARE(plan.remaps.size(), 1);
    QCOMPARE(plan.remaps[0].new_, recreated);

    QTest::ignoreMessage(QtInfoMsg, QRegularExpression(QString::fromUtf8(
        "^stats: restore import: resurrected 1 projects 0 sessions relinked 1 \u2192 changed \\(\\d+\\.\\d ms\\)$")));
    const StatsRestoreSummary summary = model->restore(backup, "import");
    QCOMPARE(summary.resurrectedProjects, 1);
    // The session itself was not deleted, only detached, so it is relinked to the new project and
    // does not count as resurrected.
    QCOMPARE(summary.relinkedSessions, 1);
    QCOMPARE(model->file().projects.at(0).id, recreated);
    QCOMPARE(model->file().sessions.at(0).projectId, recreated);

    // The same backup again re-creates nothing twice.
    QTest::ignoreMessage(QtInfoMsg, QRegularExpression("^stats: restore import: no-op"));
    QVERIFY(!model->restore(backup, "import").changed);

    // A chain of 17 deletions cannot be followed.
    StatsFile chained;
    chained.projects = {project(20)};
    QUuid id = uuid(20);
    // Each pass retires the identifier that restoring the previous one would yield, so a free one
    // lies 17 steps away. The planner gives up before that and counts the project as skipped.
    for (int i = 0; i < 17; ++i) {
        chained.tombstones.push_back({id, *m_clock.time});
        id = StatsFile::stableUUID(id, *m_clock.time);
    }
    QCOMPARE(StatsFile{}.makeRestorePlan(chained, *m_clock.time).skipped, 1);
}

QTEST_MAIN(tst_Stats)
#include "tst_Stats.moc"
