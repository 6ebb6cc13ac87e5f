/*
 * Drives a MainViewModel inside a Rig, whose clock, timers, signals and recorded effects the tests
 * move and read by hand. A test stores its settings, makes the view model, assigns a state or
 * sends a button action, and then compares the countdown, the statistics, the pomodoro row and the
 * recorded effects. Assigning appState runs one part of the reaction at once and leaves the rest
 * for a later turn of the event loop, which Rig::settle() lets run. Where settle() stands, or is
 * left out, is therefore part of what a test checks.
 */
#include "TimerTestEnvironment.h"

#include "Tavelune/MainWindow/PomodoroIndicators.h"
#include "Tavelune/Timer/AppSignalBus.h"
#include "Tavelune/Timer/AudioPlayer.h"
#include "Tavelune/Timer/Ports/NotificationViewModel.h"
#include "Tavelune/WhatsNew/DiagLog.h"

#include "Platform/NotificationCenter.h"

#include <QFile>
#include <QSignalSpy>

using namespace Tavelune;
using namespace TimerTest;

namespace {

// Both figures are dereferenced without a fallback, so the timer has to hold values, as the view
// model's countdown does in these tests.
QString shown(const CountDownTimer &timer)
{
    return QStringLiteral("%1:%2").arg(*timer.mainMin()).arg(*timer.mainSec(), 2, 10, QLatin1Char('0'));
}

// Records a finished session of today with `activeSec` of `plannedSec`.
void record(Stats &stats, SessionType type, qint64 activeSec, qint64 plannedSec = 1500)
{
    // The active seconds are passed in, so a session of any length can be recorded without moving
    // the clock.
    stats.beginRunningSession(type, plannedSec);
    stats.finishRunningSession(activeSec, SessionStopReason::manual);
}

} // namespace

class tst_MainViewModel : public QObject
{
    Q_OBJECT
private slots:
    void stateReactsInTwoStages();
    void iconSnapshotOnlyOnChange();
    void makePomodoros_data();
    void makePomodoros();
    void pomodoroRowCountsTodaysFocus();
    void pomodoroRowRefreshTriggers();
    void idleSteps_data();
    void idleSteps();
    void runningAdjustment();
    void pickedLengthWhileUnderWayEndsTheCountdown();
    void modeSwitchWhileUnderWayEndsTheCountdown();
    void modeSwitchWhileIdleRebuilds();
    void endings_data();
    void endings();
    void duplicateStopChangesNothing();
    void startPauseClicks_data();
    void startPauseClicks();
    void refresherFollowsStateAndVisibility();
    void fadePoint_data();
    void fadePoint();
    void showingTheWindowNotifies();
    void restoreRaisesPaused();
    void reminder();
    void windowAndPanelEffects();
    void statsNotifications();
    void panelFollowsTimer();
};

void tst_MainViewModel::stateReactsInTwoStages()
{
    Rig rig;
    MainViewModel &vm = rig.makeViewModel();
    Rig::settle();
    // Entries left from making the view model are dropped, so the list below holds only this
    // test's assignments.
    rig.sleepStates.clear();

    vm.appState = AppState::going;
    // Inside the assignment: the transition (tick rate for a running, hidden timer).
    QCOMPARE(vm.displayTickPeriod().value_or(-1), 0.2);
    // The stopwatch starts only in the later stage, so right after the assignment it still stands.
    QVERIFY(!vm.cdTimer().st()->isGoing());
    vm.appState = AppState::paused;
    QVERIFY(rig.sleepStates.empty());

    // Later: one state entry per assignment, in order, with the value assigned.
    Rig::settle();
    QVERIFY((rig.sleepStates == (std::vector<AppState> { AppState::going, AppState::paused })));
    // The going entry ran while appState was already paused, and the paused entry then held the
    // stopwatch. The session opened by the first one stays open through the pause.
    QVERIFY(!vm.cdTimer().st()->isGoing());
    QVERIFY(rig.stats->running().has_value());

    // The same state again still runs both stages.
    vm.appState = AppState::paused;
    Rig::settle();
    QCOMPARE(rig.sleepStates.size(), size_t(3));
    QCOMPARE(rig.sleepStates.back(), AppState::paused);
}

void tst_MainViewModel::iconSnapshotOnlyOnChange()
{
    Rig rig;
    MainViewModel &vm = rig.makeViewModel();
    // The hidden window's first report hands the figures over once.
    QVERIFY((rig.icons->time() == TimeWrapper { false, 25, 0 }));
    QCOMPARE(rig.icons->refreshes, 0); // not started: kept only

    rig.icons->start();
    // A refresh with unchanged figures must not redraw the icons; the step to 30 minutes below is
    // the first real change.
    vm.refreshIconSnapshot();
    QCOMPARE(rig.icons->refreshes, 0);
    vm.applyPlusMinus(5);
    QVERIFY((rig.icons->time() == TimeWrapper { false, 30, 0 }));
    QCOMPARE(rig.icons->refreshes, 1);
}

void tst_MainViewModel::makePomodoros_data()
{
    using enum PomodoroState;
    QTest::addColumn<int>("slotCount");
    QTest::addColumn<int>("completed");
    QTest::addColumn<bool>("halfActive");
    QTest::addColumn<std::vector<Pomodoro>>("expected");
    // Counts wrap around the row: 10 = 8 + 2, so each slot is filled once and the first two a
    // second time.
    QTest::newRow("ten of eight") << 8 << 10 << false
                                  << row({ { filled, 2 }, { filled, 2 }, { filled, 1 }, { filled, 1 },
                                         { filled, 1 }, { filled, 1 }, { filled, 1 }, { filled, 1 } });
    // The running session takes the next slot as a half, here the fourth, and its count already
    // includes that session.
    QTest::newRow("three and running") << 8 << 3 << true
                                       << row({ { filled, 1 }, { filled, 1 }, { filled, 1 }, { half, 1 },
                                              { empty, 0 }, { empty, 0 }, { empty, 0 }, { empty, 0 } });
    // With the lap full, the running session starts the next one at the first slot, giving it a
    // half with count 2 while the second keeps 1.
    QTest::newRow("full lap, next running") << 2 << 2 << true << row({ { half, 2 }, { filled, 1 } });
    // A negative count is treated as zero.
    QTest::newRow("negative count") << 2 << -3 << false << row({ { empty, 0 }, { empty, 0 } });
}

void tst_MainViewModel::makePomodoros()
{
    QFETCH(int, slotCount);
    QFETCH(int, completed);
    QFETCH(bool, halfActive);
    QFETCH(std::vector<Pomodoro>, expected);
    QVERIFY((PomodoroIndicators::makePomodoros(slotCount, completed, halfActive) == expected));
}

void tst_MainViewModel::pomodoroRowCountsTodaysFocus()
{
    Rig rig;
    for (int i = 0; i < 3; ++i)
        record(*rig.stats, SessionType::work, 1500);
    record(*rig.stats, SessionType::work, 30); // cancelled: never counts
    record(*rig.stats, SessionType::break_, 300);
    MainViewModel &vm = rig.makeViewModel();
    QVERIFY((PomodoroIndicators::makePomodoros(8, 3, false) == vm.pomodorosWork()));

    // A running focus session adds the half slot after the three filled ones.
    vm.appState = AppState::going;
    Rig::settle();
    QVERIFY((vm.pomodorosWork() == PomodoroIndicators::makePomodoros(8, 3, true)));

    // Hiding the header's player controls gives the row twelve slots at once.
    ConfigFile::setField(&ConfigFile::hideHeaderPlayerControls, true);
    QTRY_VERIFY(vm.hideHeaderPlayerControls());
    QVERIFY((vm.pomodorosWork() == PomodoroIndicators::makePomodoros(12, 3, true)));

    // In break mode the row stays, the statistics page still reloads.
    vm.appState = AppState::idle;
    vm.breakModeEnabled = true;
    Rig::settle();
    const auto focusRow = vm.pomodorosWork();
    // Cleared first, so that a true value below can only come from the steps that follow.
    rig.statsPanel->setPendingDataReload(false);
    record(*rig.stats, SessionType::work, 1500);
    vm.refreshPomodoros();
    // The row still stands for the sessions from before, although a further focus session has been
    // recorded.
    QVERIFY(vm.pomodorosWork() == focusRow);
    QVERIFY(rig.statsPanel->pendingDataReload());

    // Deleting in break mode counts what is left of the break sessions.
    vm.deleteLastSession();
    QVERIFY((vm.pomodorosWork() == PomodoroIndicators::makePomodoros(12, 0, false)));
    // Three from the start and one recorded in break mode. The 30 s session and the one begun by
    // going, which ended with no time passed, left nothing behind.
    QCOMPARE(rig.stats->sessions(rig.clock.wall, SessionType::work).size(), size_t(4));
    vm.breakModeEnabled = false;
    Rig::settle();
    // Back in focus mode, the reset clears the focus sessions of the day.
    vm.resetTodaysTime();
    QVERIFY((vm.pomodorosWork() == PomodoroIndicators::makePomodoros(12, 0, false)));
    QVERIFY((rig.stats->sessions(rig.clock.wall, SessionType::work).empty()));
}

void tst_MainViewModel::pomodoroRowRefreshTriggers()
{
    Rig rig;
    MainViewModel &vm = rig.makeViewModel();
    const QDateTime start = vm.pomodoroLastRefresh();
    // Recording directly does not touch the row, which keeps its zero until one of the triggers
    // below fires.
    record(*rig.stats, SessionType::work, 1500);

    // Stale only after more than 900 s, checked every minute and at wake.
    rig.clock.advance(900);
    QVERIFY(rig.timers.fire(60.0));
    QCOMPARE(vm.pomodoroLastRefresh(), start);
    QVERIFY((vm.pomodorosWork() == PomodoroIndicators::makePomodoros(8, 0, false)));
    rig.clock.advance(1);
    // The row is already 901 s old here, yet a wake of the screens alone does not refresh it; only
    // the wake of the system does.
    emit rig.wake.woke(QStringLiteral("screensDidWake"));
    QCOMPARE(vm.pomodoroLastRefresh(), start);
    emit rig.wake.woke(QStringLiteral("didWake"));
    QCOMPARE(vm.pomodoroLastRefresh(), rig.clock.wall);
    QVERIFY((vm.pomodorosWork() == PomodoroIndicators::makePomodoros(8, 1, false)));

    // At the start of a day, without any timer activity.
    QCOMPARE(rig.chron.actions.size(), size_t(1));
    // A day later the recorded session belongs to yesterday, so the row falls from one to zero.
    rig.clock.advance(24 * 3600);
    QSignalSpy changes(&vm, &MainViewModel::objectWillChange);
    rig.chron.actions.front()();
    QVERIFY((vm.pomodorosWork() == PomodoroIndicators::makePomodoros(8, 0, false)));
    QVERIFY(!changes.isEmpty());
}

void tst_MainViewModel::idleSteps_data()
{
    QTest::addColumn<bool>("breakMode");
    QTest::addColumn<int>("minutes");
    QTest::addColumn<int>("delta");
    QTest::addColumn<int>("expected"); // 0: nothing changes
    QTest::newRow("25 +5") << false << 25 << 5 << 30;
    // The cap looks at the length before the step: 60 is refused, while 59 may go to 64.
    QTest::newRow("60 +5") << false << 60 << 5 << 0;
    QTest::newRow("59 +5") << false << 59 << 5 << 64;
    // A step down may reach five minutes but not go below: 10 gives 5, and 9 stays because it
    // would give 4.
    QTest::newRow("10 -5") << false << 10 << -5 << 5;
    QTest::newRow("9 -5") << false << 9 << -5 << 0;
    QTest::newRow("break 5 +5") << true << 5 << 5 << 10;
}

void tst_MainViewModel::idleSteps()
{
    QFETCH(bool, breakMode);
    QFETCH(int, minutes);
    QFETCH(int, delta);
    QFETCH(int, expected);
    Rig rig;
    ConfigFile config;
    // Only the tested mode gets the row's minutes. The other keeps 25 or 5, so a step stored under
    // the wrong mode shows up at the end.
    config.timerDurationWork = breakMode ? 25 : minutes;
    config.timerDurationBreak = breakMode ? minutes : 5;
    ConfigFile::setStored(config);
    MainViewModel &vm = rig.makeViewModel();
    vm.breakModeEnabled = breakMode;
    // Changing the mode rebuilds the countdown on a later turn; a step before that would act on
    // the old length.
    Rig::settle();

    vm.applyPlusMinus(delta);
    const int now = expected ? expected : minutes;
    QCOMPARE(vm.cdTimer().countDownBase(), now * 60.0);
    QCOMPARE(ConfigFile::stored().timerDurationWork, breakMode ? 25 : now);
    QCOMPARE(ConfigFile::stored().timerDurationBreak, breakMode ? now : 5);
}

void tst_MainViewModel::runningAdjustment()
{
    Rig rig;
    MainViewModel &vm = rig.makeViewModel();
    vm.appState = AppState::going;
    Rig::settle();
    // 900 of 1500 s have passed, so five minutes less leaves a base of 1200 s and 300 s to go.
    rig.clock.advance(15 * 60);
    rig.statsPanel->setPendingDataReload(false);

    AppSignalBus::send(AppSignal::ButtonAction::Minus5 {});
    Rig::settle();
    QVERIFY(vm.cdTimer().st()->isGoing());
    // The texts are those of the last refresh, so they are brought up to date before being read.
    vm.cdTimer().refresh();
    QCOMPARE(shown(vm.cdTimer()), QStringLiteral("5:00"));
    // A step on a running countdown also reaches the stored length and the plan of the open
    // session, 20 minutes or 1200 s.
    QCOMPARE(ConfigFile::stored().timerDurationWork, 20);
    QCOMPARE(rig.stats->running()->plannedDurationSec, qint64(1200));
    QVERIFY(rig.statsPanel->pendingDataReload());

    // Held or expired: no steps.
    vm.appState = AppState::paused;
    Rig::settle();
    vm.applyPlusMinus(5);
    QCOMPARE(vm.cdTimer().countDownBase(), 1200.0);
}

void tst_MainViewModel::pickedLengthWhileUnderWayEndsTheCountdown()
{
    Rig rig;
    MainViewModel &vm = rig.makeViewModel();
    AppSignalBus::send(AppSignal::ButtonAction::Mins { 45 });
    Rig::settle();
    QCOMPARE(shown(vm.cdTimer()), QStringLiteral("45:00"));
    QCOMPARE(ConfigFile::stored().timerDurationWork, 45);

    // With the automatic switch on, an ending that wrongly counted as a completed focus countdown
    // would land in break mode and fail below.
    ConfigFile::setField(&ConfigFile::autoSwitchFocusBreak, true);
    vm.appState = AppState::going;
    Rig::settle();
    rig.clock.advance(600);
    vm.appState = AppState::paused;
    Rig::settle();

    AppSignalBus::send(AppSignal::ButtonAction::Mins { 30 });
    Rig::settle();
    const auto sessions = rig.stats->sessions(rig.clock.wall, SessionType::work);
    QCOMPARE(sessions.size(), size_t(1));
    QCOMPARE(sessions[0].activeDurationSec.value_or(-1), qint64(600));
    // The session keeps the plan it ran under, 45 minutes, so it has to be closed before the new
    // length of 30 is taken over.
    QCOMPARE(sessions[0].plannedDurationSec, qint64(45 * 60));
    QVERIFY(sessions[0].stopReason == SessionStopReason::manual);
    QCOMPARE(vm.appState(), AppState::idle);
    QVERIFY(!vm.breakModeEnabled());
    QCOMPARE(shown(vm.cdTimer()), QStringLiteral("30:00"));
    QCOMPARE(ConfigFile::stored().timerDurationWork, 30);
}

void tst_MainViewModel::modeSwitchWhileUnderWayEndsTheCountdown()
{
    Rig rig;
    ConfigFile config;
    config.autoSwitchFocusBreak = true;
    config.timerDurationBreak = 7;
    ConfigFile::setStored(config);
    MainViewModel &vm = rig.makeViewModel();
    vm.appState = AppState::going;
    Rig::settle();
    rig.clock.advance(300);
    vm.appState = AppState::paused;
    Rig::settle();

    // The mode changes while a focus session is still open, so the ending has to book that session
    // as focus although break mode is already set.
    vm.breakModeEnabled = true; // the Timer menu's switch
    Rig::settle();
    const auto sessions = rig.stats->sessions(rig.clock.wall, SessionType::work);
    QCOMPARE(sessions.size(), size_t(1));
    QVERIFY(sessions[0].type == SessionType::work);
    QCOMPARE(sessions[0].activeDurationSec.value_or(-1), qint64(300));
    QVERIFY(!rig.stats->running());
    QCOMPARE(vm.appState(), AppState::idle);
    QVERIFY(vm.breakModeEnabled()); // the switch stands: no automatic switch back
    QCOMPARE(shown(vm.cdTimer()), QStringLiteral("7:00"));
    // The rig's streak is 7, as the idle switch in the next test shows, so zero means it was
    // broken here.
    QCOMPARE(rig.review->streak(), 0); // a focus countdown ended early
    // The break length of 7 went into the countdown only, without overwriting the focus length.
    QCOMPARE(ConfigFile::stored().timerDurationWork, 25);
}

void tst_MainViewModel::modeSwitchWhileIdleRebuilds()
{
    Rig rig;
    MainViewModel &vm = rig.makeViewModel();
    vm.breakModeEnabled = true;
    QCOMPARE(shown(vm.cdTimer()), QStringLiteral("25:00")); // on a later turn
    Rig::settle();
    QCOMPARE(shown(vm.cdTimer()), QStringLiteral("5:00"));
    // Idle had no session to end, so nothing is recorded and the streak stays.
    QVERIFY((rig.stats->sessions(rig.clock.wall, SessionType::work).empty()));
    QCOMPARE(rig.review->streak(), 7);
}

void tst_MainViewModel::endings_data()
{
    QTest::addColumn<CountdownEnd>("end");
    QTest::addColumn<bool>("breakMode");
    QTest::addColumn<bool>("expired");
    QTest::addColumn<bool>("automatic");
    QTest::addColumn<SessionStopReason>("reason");
    QTest::addColumn<int>("streak");
    QTest::addColumn<bool>("peakKept");
    QTest::addColumn<AppState>("after");
    using enum CountdownEnd;
    using R = SessionStopReason;
    // Only ending a focus countdown early breaks the streak, by stop or reset alike; expired ones
    // and breaks leave it at 7.
    QTest::newRow("stop early") << stop << false << false << false << R::manual << 0 << false
                                << AppState::idle;
    QTest::newRow("stop expired") << stop << false << true << false << R::manual << 7 << false
                                  << AppState::idle;
    // The pending review moment survives an automatic stop, while the same stop by hand, one row
    // up, drops it.
    QTest::newRow("auto stop") << stop << false << true << true << R::auto_ << 7 << true << AppState::idle;
    QTest::newRow("stop early break")
        << stop << true << false << false << R::manual << 7 << true << AppState::idle;
    QTest::newRow("reset early") << reset << false << false << false << R::reset << 0 << false
                                 << AppState::idle;
    // Going again drops the pending review moment.
    QTest::newRow("restart expired") << restart << false << true << false << R::reset << 7 << false
                                     << AppState::going;
}

void tst_MainViewModel::endings()
{
    QFETCH(CountdownEnd, end);
    QFETCH(bool, breakMode);
    QFETCH(bool, expired);
    QFETCH(bool, automatic);
    QFETCH(SessionStopReason, reason);
    QFETCH(int, streak);
    QFETCH(bool, peakKept);
    QFETCH(AppState, after);

    Rig rig;
    MainViewModel &vm = rig.makeViewModel();
    vm.breakModeEnabled = breakMode;
    Rig::settle();
    const SessionType type = breakMode ? SessionType::break_ : SessionType::work;
    const double base = vm.cdTimer().countDownBase();
    vm.appState = AppState::going;
    Rig::settle();
    // The 120 s are long enough for an early stop to be recorded, unlike the 30 s session in the
    // row test; base + 5 lands safely past the end.
    rig.tickAfter(expired ? base + 5 : 120);
    Rig::settle();
    QCOMPARE(vm.appState(), expired ? AppState::timeExpired : AppState::going);
    // Set after the state has settled, so what is left of the moment and of alarm mode afterwards
    // is due to the ending alone.
    rig.review->setPendingPeak(ReviewPromptService::Peak { ReviewPromptService::Peak::focusCompleted });
    rig.modes->setIsAlarmActive(true);

    // The automatic stop comes from a timer effect and marks itself as such; the other endings
    // come as button actions over the bus.
    if (automatic)
        vm.execute(TimerEffect::autoStop());
    else if (end == CountdownEnd::stop)
        AppSignalBus::send(AppSignal::ButtonAction::Stop {});
    else if (end == CountdownEnd::reset)
        AppSignalBus::send(AppSignal::ButtonAction::Reset {});
    else
        AppSignalBus::send(AppSignal::ButtonAction::Restart {});
    Rig::settle();

    const auto sessions = rig.stats->sessions(rig.clock.wall, type);
    if (reason == SessionStopReason::reset) {
        QVERIFY(sessions.empty()); // a reset session is cancelled
    } else {
        QCOMPARE(sessions.size(), size_t(1));
        QVERIFY(sessions[0].stopReason == reason);
    }
    // The mark is used up by the stop, otherwise the user's next stop would be booked as
    // automatic.
    QVERIFY(!vm.nextStopIsAuto());
    QCOMPARE(rig.review->streak(), streak);
    QCOMPARE(rig.review->pendingPeak().has_value(), peakKept);
    QCOMPARE(vm.appState(), after);
    // Ending leaves alarm mode, and so does entering going again.
    QCOMPARE(rig.modes->isAlarmActive(), end == CountdownEnd::reset);
    if (after == AppState::going) {
        // A restart cancels the old session and begins a full countdown with a session of its own.
        QCOMPARE(vm.cdTimer().countDownBase(), 1500.0);
        QVERIFY(rig.stats->running().has_value()); // the fresh session
    }
}

void tst_MainViewModel::duplicateStopChangesNothing()
{
    Rig rig;
    MainViewModel &vm = rig.makeViewModel();
    vm.appState = AppState::going;
    Rig::settle();
    rig.tickAfter(1505);
    Rig::settle();
    vm.execute(TimerEffect::autoStop());
    // Both stops are sent before the loop turns, so the second one must find nothing left to end:
    // one session, and the streak untouched.
    AppSignalBus::send(AppSignal::ButtonAction::Stop {}); // the user's, racing it
    Rig::settle();
    QCOMPARE(vm.appState(), AppState::idle);
    QCOMPARE(rig.stats->sessions(rig.clock.wall, SessionType::work).size(), size_t(1));
    QCOMPARE(rig.review->streak(), 7);
}

void tst_MainViewModel::startPauseClicks_data()
{
    QTest::addColumn<AppState>("from");
    QTest::addColumn<QString>("click");
    QTest::addColumn<AppState>("to");
    // The sound depends on the state being left: Click3 starts or resumes, Click2 pauses and
    // Click1 ends an expired countdown.
    QTest::newRow("idle") << AppState::idle << QStringLiteral("Click3") << AppState::going;
    QTest::newRow("going") << AppState::going << QStringLiteral("Click2") << AppState::paused;
    QTest::newRow("paused") << AppState::paused << QStringLiteral("Click3") << AppState::going;
    QTest::newRow("expired") << AppState::timeExpired << QStringLiteral("Click1") << AppState::idle;
}

void tst_MainViewModel::startPauseClicks()
{
    QFETCH(AppState, from);
    QFETCH(QString, click);
    QFETCH(AppState, to);
    Rig rig;
    MainViewModel &vm = rig.makeViewModel();
    vm.appState = from;
    Rig::settle();
    // Reaching the starting state may have played sounds of its own, so the list is emptied before
    // the press.
    rig.sounds.clear();

    vm.startPause();
    // The click asked for is one of the program's own sounds.
    const QString file = click + u'.' + AudioPlayer::soundExtension();
    // value(0) gives an empty string when nothing was played, so a missing click fails the
    // comparison instead of stopping the program.
    QCOMPARE(rig.sounds.value(0), file);
    QVERIFY2(QFile::exists(QStringLiteral(":/sounds/") + file), qPrintable(file));
    // Expired: the stop travels through the bus, so idle comes later.
    QCOMPARE(vm.appState(), from == AppState::timeExpired ? from : to);
    Rig::settle();
    QCOMPARE(vm.appState(), to);

    // The setting is read at the press itself: there is no settle() before the next one, and it
    // must already be silent.
    ConfigFile::setField(&ConfigFile::soundOnBtnPress, false);
    rig.sounds.clear();
    vm.startPause();
    QVERIFY(rig.sounds.isEmpty());
}

void tst_MainViewModel::refresherFollowsStateAndVisibility()
{
    Rig rig;
    MainViewModel &vm = rig.makeViewModel();
    // Hidden at start: stopped until the window shows.
    QVERIFY(!vm.displayTickPeriod());
    QVERIFY(!vm.hasDisplayTimeRefresherToken());

    rig.visibility.isVisible = true;
    // The period follows state and visibility: 1 s for a visible idle timer, 0.1 s for a visible
    // running one, 0.2 s for a hidden running one, and none when hidden and not running.
    QCOMPARE(vm.displayTickPeriod().value_or(-1), 1.0);
    QVERIFY((vm.displayTimeRefresher() == (TimerPublisher { 1.0, 0.2 })));
    vm.appState = AppState::going;
    QCOMPARE(vm.displayTickPeriod().value_or(-1), 0.1);
    QCOMPARE(rig.timers.live(0.1).size(), size_t(1));
    Rig::settle();
    QVERIFY(rig.timers.live(1.0).empty()); // the old one is released on a later turn

    const size_t made = rig.timers.entries.size();
    // Asking again for the rate already in force must not build another timer.
    vm.syncTickRate(AppState::going, true);
    QCOMPARE(rig.timers.entries.size(), made);

    rig.visibility.isVisible = false;
    QCOMPARE(vm.displayTickPeriod().value_or(-1), 0.2);
    QVERIFY(!vm.cdTimer().publishesToViews());

    // Pausing while hidden ends the ticks, so the icons get one last refresh: 1500 - 61 = 1439 s,
    // 23:59. Without it they would keep an older time.
    rig.clock.advance(61);
    vm.appState = AppState::paused;
    Rig::settle();
    QVERIFY(!vm.displayTickPeriod());
    QVERIFY((rig.icons->time() == TimeWrapper { false, 23, 59 }));

    // Already stopped: the figures and icons are still refreshed once.
    vm.cdTimer().st()->setMemoredTime(120);
    vm.syncTickRate(AppState::paused, false);
    QVERIFY((rig.icons->time() == TimeWrapper { false, 23, 0 }));
    Rig::settle();
    for (const auto &entry : rig.timers.entries) {
        // Timers of a minute or more, such as the staleness check of the row, live on
        // independently of the display.
        if (entry->publisher.every < 60)
            QVERIFY(!entry->live);
    }
}

void tst_MainViewModel::fadePoint_data()
{
    QTest::addColumn<int>("left");
    QTest::addColumn<bool>("fades");
    // The fade is armed by the ten-second mark itself, not by everything below it: a jump straight
    // to nine seconds leaves it off.
    QTest::newRow("0:11") << 11 << false;
    QTest::newRow("0:10") << 10 << true;
    QTest::newRow("0:09") << 9 << false;
}

void tst_MainViewModel::fadePoint()
{
    QFETCH(int, left);
    QFETCH(bool, fades);
    Rig rig;
    MainViewModel &vm = rig.makeViewModel();
    vm.appState = AppState::going;
    Rig::settle();
    rig.tickAfter(1500 - left);
    QCOMPARE(vm.fadeOutArmed(), fades);
}

void tst_MainViewModel::showingTheWindowNotifies()
{
    Rig rig;
    MainViewModel &vm = rig.makeViewModel();
    // The spy watches the countdown, not the view model, since its views are the ones that missed
    // the changes while publishing was off.
    QSignalSpy changes(&vm.cdTimer(), &CountDownTimer::objectWillChange);
    rig.visibility.isVisible = true;
    QCOMPARE(changes.size(), 1); // nothing changed, views still re-read
    rig.visibility.isVisible = true;
    QCOMPARE(changes.size(), 1); // a repeated report is dropped
}

void tst_MainViewModel::restoreRaisesPaused()
{
    Rig rig;
    MainViewModel &vm = rig.makeViewModel();
    // 1500 s planned with 600 s already used leaves 15:00. The planned length comes from the
    // restored session, not from the five-minute break setting.
    vm.restoreTimerAtLaunch(SessionType::break_, 1500, 600);
    // The restored pause is raised on a later turn, so nothing is in progress directly after the
    // call.
    QVERIFY(!vm.raisingRestoredPause());
    Rig::settle();
    QCOMPARE(vm.appState(), AppState::paused);
    QVERIFY(vm.breakModeEnabled());
    QVERIFY(!vm.restoringSession());
    QCOMPARE(shown(vm.cdTimer()), QStringLiteral("15:00"));
    QVERIFY(DiagLog::shared().last(1).value(0).endsWith(
        QStringLiteral("[restore] timer raised paused 15:00 mode=break")));

    // It resumes from where it was.
    vm.startPause();
    Rig::settle();
    rig.clock.advance(60);
    vm.cdTimer().refresh();
    QCOMPARE(shown(vm.cdTimer()), QStringLiteral("14:00"));
}

void tst_MainViewModel::reminder()
{
    Rig rig;
    MainViewModel &vm = rig.makeViewModel();
    // The declared period is not the armed one: no 1500 s timer is ever live here, and arming
    // makes one of 300 s.
    QVERIFY((vm.timerPlaySoundEach5minsIfExired() == (TimerPublisher { 1500.0, 0.0 })));
    QVERIFY(rig.timers.live(1500.0).empty());

    vm.armReminder();
    // Arming twice must leave one reminder, or each interval would sound twice.
    vm.armReminder();
    QCOMPARE(rig.timers.live(300.0).size(), size_t(1));
    rig.sounds.clear();
    QVERIFY(rig.timers.fire(300.0));
    QCOMPARE(rig.sounds, QStringList { "end" });
    QCOMPARE(rig.delegate.controller.surfaced, QStringList { "reminder" });

    // Cancelling releases the timer and its token at once, without a later turn.
    vm.execute(TimerEffect::cancelReminder());
    QVERIFY(rig.timers.live(300.0).empty());
    QVERIFY(!vm.hasReminderToken());
}

void tst_MainViewModel::windowAndPanelEffects()
{
    Rig rig;
    MainViewModel &vm = rig.makeViewModel();
    FakeDelegate &delegate = rig.delegate;

    vm.execute(TimerEffect::statsPanelPaused(false));
    QVERIFY(!rig.statsPanel->timerPaused() && !rig.statsPanel->pendingDataReload());
    vm.execute(TimerEffect::statsPanelPaused(true));
    QVERIFY(rig.statsPanel->timerPaused() && rig.statsPanel->pendingDataReload());
    // The page is not visible yet, so pausing only marks the data for a later reload; once
    // visible, the same effect refreshes it directly.
    QCOMPARE(rig.statsPanel->liveRefreshes, 0);
    rig.statsPanel->setPageIsVisible(true);
    vm.execute(TimerEffect::statsPanelPaused(true));
    QCOMPARE(rig.statsPanel->liveRefreshes, 1);

    delegate.controller.setAppShown(true);
    vm.execute(TimerEffect::hideWindow());
    QVERIFY(delegate.controller.hiddenOnTimerStart());
    QCOMPARE(delegate.controller.hides, 1);
    // The window is back by other means, so the effect opens nothing and keeps the mark that the
    // timer hid it. Only a window still hidden is shown, and that clears the mark.
    delegate.controller.setAppShown(true);
    vm.execute(TimerEffect::showWindowHiddenOnStart());
    QCOMPARE(delegate.panelShows, 0);
    QVERIFY(delegate.controller.hiddenOnTimerStart());
    delegate.controller.setAppShown(false);
    vm.execute(TimerEffect::showWindowHiddenOnStart());
    QCOMPARE(delegate.panelShows, 1);
    QVERIFY(!delegate.controller.hiddenOnTimerStart());

    QSignalSpy blinks(&NotificationViewModel::shared(), &Vodoziriru::ObservableObject::objectWillChange);
    vm.execute(TimerEffect::blinkNotification());
    QCOMPARE(delegate.notificationPanels, 0);
    QCOMPARE(blinks.size(), 0);

    // Without a delegate the window effects do nothing.
    AppDelegate::setShared(nullptr);
    vm.execute(TimerEffect::hideWindow());
    vm.execute(TimerEffect::surfaceForAlarm());
    // No settle() follows, so the automatic mark is still set when read; the stop that uses it up
    // has not been handled yet.
    vm.execute(TimerEffect::autoStop());
    QVERIFY(vm.nextStopIsAuto());
}

void tst_MainViewModel::statsNotifications()
{
    Rig rig;
    MainViewModel &vm = rig.makeViewModel();
    record(*rig.stats, SessionType::work, 1500);
    // Only the address matters: it serves as a foreign sender, whose notification must be ignored
    // although a session is waiting to be counted.
    int other = 0;
    Platform::NotificationCenter::defaultCenter().post(
        QString::fromLatin1(Stats::didMergeExternalNotification), &other);
    Rig::settle();
    QVERIFY((vm.pomodorosWork() == PomodoroIndicators::makePomodoros(8, 0, false)));
    // The same notification from the view model's own statistics refreshes the row, which now
    // finds the session.
    Platform::NotificationCenter::defaultCenter().post(
        QString::fromLatin1(Stats::didMergeExternalNotification), rig.stats.get());
    Rig::settle();
    QVERIFY((vm.pomodorosWork() == PomodoroIndicators::makePomodoros(8, 1, false)));

    // An undo on the statistics model's undo manager.
    Stats &stats = *rig.stats;
    // The undo action records a second session, so the row can reach two only if the undo itself
    // triggers a refresh.
    stats.undoManager().registerUndo(&stats, [&stats] { record(stats, SessionType::work, 1500); });
    Rig::settle(); // closes the undo group of this turn
    QVERIFY(stats.undoManager().canUndo());
    stats.undoManager().undo();
    QVERIFY((vm.pomodorosWork() == PomodoroIndicators::makePomodoros(8, 2, false)));
}

void tst_MainViewModel::panelFollowsTimer()
{
    Rig rig;
    ConfigFile::setField(&ConfigFile::hidePanelOnTimerStart, true);
    MainViewModel &vm = rig.makeViewModel();
    vm.showBottomPanel = BottomPanel::stats;
    // The panel closes within the assignment, so it can be checked without settle().
    vm.appState = AppState::going;
    QVERIFY(vm.showBottomPanel() == BottomPanel::none);
    QVERIFY(vm.hiddenPanelByTimer() == BottomPanel::stats);
    vm.appState = AppState::paused;
    // By now the open panel is none; remembering it again would lose the statistics panel that
    // idle has to bring back.
    vm.appState = AppState::going; // a resume hides nothing more
    QVERIFY(vm.hiddenPanelByTimer() == BottomPanel::stats);
    vm.appState = AppState::idle;
    QVERIFY(vm.showBottomPanel() == BottomPanel::stats);
    QVERIFY(!vm.hiddenPanelByTimer());
    // The later stages of the four assignments are still queued and run here, while the rig they
    // use exists.
    Rig::settle();
}

QTEST_GUILESS_MAIN(tst_MainViewModel)
#include "tst_MainViewModel.moc"
