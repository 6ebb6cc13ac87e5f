/*
 * Plays whole focus countdowns through the view model and checks the recorded session, the sounds,
 * the reminders and the review data at each stage. Time moves only when a test advances the clock
 * or ticks, so every figure can be worked out exactly. State changes take effect at once, but the
 * work for entering a state is queued, so Rig::settle has to run before its results are read.
 */
#include "TimerTestEnvironment.h"

#include "Tavelune/Stats/SessionStatus.h"
#include "Tavelune/Timer/AppSignalBus.h"

using namespace Tavelune;
using namespace TimerTest;

// Focus countdowns from the first Start to their end, on hand-driven clocks,
// recorded by the real statistics model in a temporary folder.
class tst_TimerCountdownFlow : public QObject
{
    Q_OBJECT
private slots:
    void stoppedEarly();
    void expiresRemindsAndStopsAfterNinetyMinutes();
    void stoppedByTheUserAfterExpiry();

private:
    static TimerSession onlySession(Rig &rig)
    {
        const auto sessions = rig.stats->sessions(rig.clock.wall, SessionType::work);
        // QCOMPARE returns from the function without a value and so cannot be used in a helper
        // that returns a session; qFatal ends the run instead.
        if (sessions.size() != 1)
            qFatal("expected one recorded session, found %d", int(sessions.size()));
        return sessions.front();
    }

    // Start with the window visible; the first state entry has run afterwards.
    static void start(Rig &rig)
    {
        rig.visibility.isVisible = true;
        // One command serves three cases in these tests: it starts from idle, pauses while going
        // and stops after expiry.
        rig.vm->startPause();
        Rig::settle();
    }
};

void tst_TimerCountdownFlow::stoppedEarly()
{
    Rig rig;
    MainViewModel &vm = rig.makeViewModel();
    start(rig);
    QCOMPARE(vm.appState(), AppState::going);
    QCOMPARE(vm.displayTickPeriod().value_or(-1), 0.1);
    QVERIFY(rig.stats->running().has_value());
    QCOMPARE(rig.stats->running()->plannedDurationSec, qint64(1500));

    for (int i = 0; i < 4; ++i)
        rig.tickAfter(150);
    // Four ticks of 150 s make 600 s, and 1500 - 600 leaves 900 s, which is 15 minutes on the
    // dial.
    QCOMPARE(*vm.cdTimer().mainMin(), 15);
    QCOMPARE(rig.stats->running()->activeDurationSec.value_or(-1), qint64(600)); // heartbeat

    vm.startPause(); // pause
    Rig::settle();
    rig.clock.advance(3600); // held: not counted
    AppSignalBus::send(AppSignal::ButtonAction::Stop {});
    Rig::settle();

    const TimerSession session = onlySession(rig);
    QVERIFY(session.type == SessionType::work);
    QCOMPARE(session.plannedDurationSec, qint64(1500));
    QCOMPARE(session.activeDurationSec.value_or(-1), qint64(600));
    // Shortened because 600 s of the planned 1500 were run; the hour spent paused adds nothing.
    QVERIFY(session.status == SessionStatus::shortened);
    QVERIFY(session.stopReason == SessionStopReason::manual);
    QVERIFY(!rig.stats->running());
    QCOMPARE(vm.appState(), AppState::idle);
    QCOMPARE(*vm.cdTimer().mainMin(), 25);
    QCOMPARE(rig.review->streak(), 0);
    QCOMPARE(rig.sounds, (QStringList { "Click3.wav", "Click2.wav" }));
}

void tst_TimerCountdownFlow::expiresRemindsAndStopsAfterNinetyMinutes()
{
    Rig rig;
    MainViewModel &vm = rig.makeViewModel();
    start(rig);
    rig.sounds.clear();

    rig.tickAfter(1490); // shows 0:10
    QVERIFY(vm.fadeOutArmed());
    // 1490 + 9.6 = 1499.6 s: the display already reads 0:00, but expiry waits for the full 1500 s
    // reached by the next 0.4 s.
    rig.tickAfter(9.6); // shows 0:00, not yet run out
    QCOMPARE(vm.appState(), AppState::going);
    rig.tickAfter(0.4);
    QCOMPARE(vm.appState(), AppState::timeExpired); // inside the tick
    // The state changes within the tick, while the alarm belongs to the queued state entry and is
    // heard only after settling.
    QVERIFY(rig.sounds.isEmpty());
    Rig::settle();
    QVERIFY(rig.sounds == QStringList { "end" });
    QVERIFY(rig.delegate.controller.surfaced == QStringList { "timeExpired" });
    QCOMPARE(rig.review->finished.size(), size_t(1));
    QCOMPARE(rig.review->finished[0].first, 1);
    QCOMPARE(rig.review->finished[0].second, 1500.0);
    QCOMPARE(vm.displayTickPeriod().value_or(-1), 0.1);

    // Every 300 s the reminder sounds again.
    for (int i = 0; i < 2; ++i) {
        rig.clock.advance(300);
        // The clock and the reminder timer are separate: advancing the one does not fire the
        // other. Elapsed time is now 1500 + 600 = 2100 s.
        QVERIFY(rig.timers.fire(300.0));
    }
    QCOMPARE(rig.sounds.count(QStringLiteral("end")), 3);
    QVERIFY(rig.delegate.controller.surfaced == (QStringList { "timeExpired", "reminder", "reminder" }));

    // 89 minutes of running time keep it going; at 90 it stops by itself.
    rig.tickAfter(89 * 60 - 2100 + 30);
    Rig::settle();
    QCOMPARE(vm.appState(), AppState::timeExpired);
    rig.tickAfter(30);
    // The stop is still queued at this point, so this tick meets the limit again; there must still
    // be one session, with 5400 s and not more.
    rig.tickAfter(0.1); // a second tick before the stop arrives
    Rig::settle();
    QCOMPARE(vm.appState(), AppState::idle);
    QVERIFY(rig.timers.live(300.0).empty());

    const TimerSession session = onlySession(rig);
    QCOMPARE(session.plannedDurationSec, qint64(1500));
    QCOMPARE(session.activeDurationSec.value_or(-1), qint64(5400));
    QVERIFY(session.status == SessionStatus::completed);
    QVERIFY(session.stopReason == SessionStopReason::auto_);
    QCOMPARE(rig.review->streak(), 7);
    // The mark for an automatic stop is used up, so a later stop by the user is not recorded as
    // automatic.
    QVERIFY(!vm.nextStopIsAuto());
}

void tst_TimerCountdownFlow::stoppedByTheUserAfterExpiry()
{
    Rig rig;
    MainViewModel &vm = rig.makeViewModel();
    start(rig);
    rig.tickAfter(1500);
    Rig::settle();
    rig.review->setPendingPeak(ReviewPromptService::Peak { ReviewPromptService::Peak::focusCompleted });
    rig.tickAfter(42);

    vm.startPause();
    QCOMPARE(vm.appState(), AppState::timeExpired);
    Rig::settle();
    QCOMPARE(vm.appState(), AppState::idle);
    const TimerSession session = onlySession(rig);
    // Overtime counts as active time: 1500 + 42 = 1542 s. Having passed the planned length, the
    // session is completed even though the user stopped it.
    QCOMPARE(session.activeDurationSec.value_or(-1), qint64(1542));
    QVERIFY(session.status == SessionStatus::completed);
    QVERIFY(session.stopReason == SessionStopReason::manual);
    QVERIFY(!rig.review->pendingPeak()); // dropped, the streak kept
    QCOMPARE(rig.review->streak(), 7);
}

QTEST_GUILESS_MAIN(tst_TimerCountdownFlow)
#include "tst_TimerCountdownFlow.moc"
