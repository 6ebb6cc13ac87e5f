/*
 * Feeds timer states and facts to TimerEffectPlanner and compares the effect lists it returns,
 * with no clock, window or sound involved. Three planners are covered: one for the change between
 * two states, one for entering a state and one for a tick. The lists are compared in order,
 * because later effects can depend on earlier ones, so a row fails on a swapped pair as well as on
 * a missing effect. The last test fixes the text and the equality of the effects themselves.
 */
#include "Tavelune/Timer/TimerEffectPlanner.h"

#include <QTest>

using namespace Tavelune;
using namespace Qt::StringLiterals;
using E = TimerEffect;
using L = TimerEffectList;

namespace QTest {
// Makes QCOMPARE print both effect lists on a mismatch. Qt Test frees the result with delete[], so
// it must be a copy from qstrdup and not a pointer into the temporary.
template <> char *toString(const Tavelune::TimerEffectList &effects)
{
    return qstrdup(qPrintable(describe(effects)));
}
} // namespace QTest

class tst_TimerEffectPlanner : public QObject
{
    Q_OBJECT
private slots:
    void transition_data();
    void transition();
    void stateEntry_data();
    void stateEntry();
    void tick_data();
    void tick();
    void describesEffectsForLogs();
};

void tst_TimerEffectPlanner::transition_data()
{
    QTest::addColumn<AppState>("from");
    QTest::addColumn<AppState>("to");
    QTest::addColumn<TimerFacts>("facts");
    QTest::addColumn<L>("expected");

    const auto idle = AppState::idle, going = AppState::going, paused = AppState::paused,
               expired = AppState::timeExpired;
    // The facts as they are by default, with no option switched on; rows that need an option name
    // only the fields they change.
    const TimerFacts defaults;

    QTest::newRow("start") << idle << going << defaults
                           << L { E::panelFollowTimer(idle, going), E::syncTickRate(going) };
    QTest::newRow("expire") << going << expired << defaults
                            << L { E::panelFollowTimer(going, expired), E::syncTickRate(expired) };
    // A real return to idle puts three effects ahead of the usual two: the counts, the duration
    // and the clock are brought up to date before the panel and tick rate follow.
    QTest::newRow("stop after expiry")
        << expired << idle << defaults
        << L { E::refreshPomodoros(), E::resetDurationFromConfig(), E::refreshClock(),
               E::panelFollowTimer(expired, idle), E::syncTickRate(idle) };
    // Auto switch is on and 600 s have passed, but the timer was already idle, so nothing is
    // toggled or reset a second time.
    QTest::newRow("idle again: only panel and tick rate")
        << idle << idle << TimerFacts { .autoSwitchFocusBreak = true, .elapsedSec = 600 }
        << L { E::panelFollowTimer(idle, idle), E::syncTickRate(idle) };
    QTest::newRow("same state again")
        << going << going << defaults << L { E::panelFollowTimer(going, going), E::syncTickRate(going) };

    // These two facts differ by one second and sit on both sides of the limit: a run has to last
    // at least 60 s before it switches between focus and break.
    const TimerFacts switching59 { .autoSwitchFocusBreak = true, .elapsedSec = 59 };
    const TimerFacts switching60 { .autoSwitchFocusBreak = true, .elapsedSec = 60 };
    QTest::newRow("auto switch: 59 s is too short")
        << going << idle << switching59
        << L { E::refreshPomodoros(), E::resetDurationFromConfig(), E::refreshClock(),
               E::panelFollowTimer(going, idle), E::syncTickRate(idle) };
    // The toggle stands before resetDurationFromConfig so that the duration is reset for the mode
    // just entered; the other way round it would be that of the old mode.
    QTest::newRow("auto switch: 60 s toggles before the reset")
        << going << idle << switching60
        << L { E::refreshPomodoros(), E::toggleBreakMode(), E::resetDurationFromConfig(), E::refreshClock(),
               E::panelFollowTimer(going, idle), E::syncTickRate(idle) };
    // The run may end from a pause as well: what counts is the elapsed 60 s, not whether the timer
    // was going.
    QTest::newRow("auto switch from a pause")
        << paused << idle << switching60
        << L { E::refreshPomodoros(), E::toggleBreakMode(), E::resetDurationFromConfig(), E::refreshClock(),
               E::panelFollowTimer(paused, idle), E::syncTickRate(idle) };
    // Even 1800 s do not toggle the mode while the setting is off.
    QTest::newRow("no switching without the setting")
        << expired << idle << TimerFacts { .elapsedSec = 1800 }
        << L { E::refreshPomodoros(), E::resetDurationFromConfig(), E::refreshClock(),
               E::panelFollowTimer(expired, idle), E::syncTickRate(idle) };

    QTest::newRow("ordinary pause") << going << paused << defaults
                                    << L { E::panelFollowTimer(going, paused), E::syncTickRate(paused) };
    // A restored timer appears already paused, so the counts are refreshed and "restore" is
    // published after the usual panel and tick rate effects; an ordinary pause does neither.
    QTest::newRow("restored timer raised paused")
        << idle << paused << TimerFacts { .raisingRestoredPause = true }
        << L { E::panelFollowTimer(idle, paused), E::syncTickRate(paused), E::refreshPomodoros(),
               E::publish("restore"_L1) };
    QTest::newRow("restore flag matters only for paused")
        << idle << going << TimerFacts { .raisingRestoredPause = true }
        << L { E::panelFollowTimer(idle, going), E::syncTickRate(going) };
}

void tst_TimerEffectPlanner::transition()
{
    QFETCH(AppState, from);
    QFETCH(AppState, to);
    QFETCH(TimerFacts, facts);
    QFETCH(L, expected);
    // The planner is called without an instance, and each row supplies all it needs, so rows do
    // not depend on one another.
    QCOMPARE(TimerEffectPlanner::planTransition(from, to, facts), expected);
}

void tst_TimerEffectPlanner::stateEntry_data()
{
    QTest::addColumn<AppState>("state");
    QTest::addColumn<TimerFacts>("facts");
    QTest::addColumn<L>("expected");

    const auto idle = AppState::idle, going = AppState::going, paused = AppState::paused,
               expired = AppState::timeExpired;
    const TimerFacts focus;
    // Break mode alone; it leaves out the review effects, which belong to focus.
    const TimerFacts breakMode { .breakModeEnabled = true };

    // The basis for the next two rows. Fade-out, alarm, pending review and reminder left from an
    // earlier run are dealt with before the countdown starts and the statistics session begins.
    QTest::newRow("going, focus") << going << focus
                                  << L { E::statsPanelPaused(false), E::syncSleep(going), E::rearmFadeOut(),
                                         E::endAlarm(), E::discardPendingReview(), E::cancelReminder(),
                                         E::startCountdown(), E::beginStatsSession(), E::refreshPomodoros(),
                                         E::blinkNotification() };
    // Compared with the focus row, discardPendingReview is gone because this is a break, and
    // hideWindow comes in after the alarm has ended.
    QTest::newRow("going, break, hide on play")
        << going << TimerFacts { .breakModeEnabled = true, .wndHideOnPlayPress = true }
        << L { E::statsPanelPaused(false), E::syncSleep(going), E::rearmFadeOut(), E::endAlarm(),
               E::hideWindow(), E::cancelReminder(), E::startCountdown(), E::beginStatsSession(),
               E::refreshPomodoros(), E::blinkNotification() };
    // With both present, the review is discarded before the window is hidden.
    QTest::newRow("going, focus, hide on play: every option")
        << going << TimerFacts { .wndHideOnPlayPress = true }
        << L { E::statsPanelPaused(false), E::syncSleep(going), E::rearmFadeOut(), E::endAlarm(),
               E::discardPendingReview(), E::hideWindow(), E::cancelReminder(), E::startCountdown(),
               E::beginStatsSession(), E::refreshPomodoros(), E::blinkNotification() };
    // The countdown is paused before "pause" is published and the heartbeat is forced, so both
    // follow a countdown that has already stopped.
    QTest::newRow("paused") << paused << focus
                            << L { E::statsPanelPaused(true), E::syncSleep(paused), E::pauseCountdown(),
                                   E::publish("pause"_L1), E::heartbeat(true), E::blinkNotification() };
    // The window is brought up before the alarm sounds. Only focus records a completion; the break
    // row below has the same list without it.
    QTest::newRow("expired, focus") << expired << focus
                                    << L { E::statsPanelPaused(false), E::syncSleep(expired),
                                           E::surfaceForAlarm(), E::alarmSound(), E::recordFocusCompleted(),
                                           E::armReminder(), E::blinkNotification() };
    // With auto stop the window is not brought up, but the alarm still sounds. The reminder is
    // armed even so, after autoStop; the entry into idle cancels it.
    QTest::newRow("expired, focus, auto stop")
        << expired << TimerFacts { .autoStopWhenTimesUp = true }
        << L { E::statsPanelPaused(false), E::syncSleep(expired), E::alarmSound(), E::recordFocusCompleted(),
               E::autoStop(), E::armReminder(), E::blinkNotification() };
    // Both options meet here: no completion because it is a break, no surfacing because the timer
    // stops itself.
    QTest::newRow("expired, break, auto stop")
        << expired << TimerFacts { .breakModeEnabled = true, .autoStopWhenTimesUp = true }
        << L { E::statsPanelPaused(false), E::syncSleep(expired), E::alarmSound(), E::autoStop(),
               E::armReminder(), E::blinkNotification() };
    QTest::newRow("expired, break") << expired << breakMode
                                    << L { E::statsPanelPaused(false), E::syncSleep(expired),
                                           E::surfaceForAlarm(), E::alarmSound(), E::armReminder(),
                                           E::blinkNotification() };
    // cancelReminder is planned here and on going, the two ways out of an expired timer, so a
    // reminder does not run on into the next state.
    QTest::newRow("idle") << idle << focus
                          << L { E::statsPanelPaused(false), E::syncSleep(idle), E::cancelReminder(),
                                 E::refreshPomodoros(), E::blinkNotification() };
    // The window comes back only if starting the timer had hidden it; one that the user closed is
    // left alone.
    QTest::newRow("idle, window was hidden on start")
        << idle << TimerFacts { .hiddenOnTimerStart = true }
        << L { E::statsPanelPaused(false), E::syncSleep(idle), E::cancelReminder(), E::refreshPomodoros(),
               E::showWindowHiddenOnStart(), E::blinkNotification() };
}

void tst_TimerEffectPlanner::stateEntry()
{
    QFETCH(AppState, state);
    QFETCH(TimerFacts, facts);
    QFETCH(L, expected);
    QCOMPARE(TimerEffectPlanner::planStateEntry(state, facts), expected);
}

void tst_TimerEffectPlanner::tick_data()
{
    QTest::addColumn<AppState>("state");
    // The tick is planned on plain figures: whether the display is at the fade point, whether the
    // fade has fired, whether the countdown has run out, and the elapsed whole minutes.
    QTest::addColumn<bool>("atFadePoint");
    QTest::addColumn<bool>("fadeOutArmed");
    QTest::addColumn<bool>("countdownExpired");
    QTest::addColumn<int>("elapsedMin");
    QTest::addColumn<L>("expected");

    const auto idle = AppState::idle, going = AppState::going, paused = AppState::paused,
               expired = AppState::timeExpired;
    // An unforced heartbeat, in contrast to the forced one planned on a pause.
    const E beat = E::heartbeat(false);

    QTest::newRow("running") << going << false << false << false << 3 << L { beat };
    // The fade comes ahead of the heartbeat.
    QTest::newRow("running at 0:10") << going << true << false << false << 24
                                     << L { E::fadeOutSounds(), beat };
    // fadeOutArmed set to true means that the fade has already been started, so several ticks at
    // the same 0:10 fade once; rearmFadeOut on going makes it possible again.
    QTest::newRow("0:10 again after the fade") << going << true << true << false << 24 << L { beat };
    // The fade test does not look at the state, so it applies even when paused, while the
    // heartbeat is left out there.
    QTest::newRow("paused at 0:10: planned on the figures")
        << paused << true << false << false << 24 << L { E::fadeOutSounds() };
    QTest::newRow("paused") << paused << false << false << false << 5 << L {};
    QTest::newRow("idle") << idle << false << false << false << 0 << L {};
    // The last heartbeat is planned before expire, so the time up to the end is reported while the
    // timer still counts as going.
    QTest::newRow("countdown ran out while going")
        << going << false << false << true << 25 << L { beat, E::expire() };
    // An expired timer with countdownExpired still true does not plan expire again; that needs the
    // state going.
    QTest::newRow("0:10 of overtime, fade never fired")
        << expired << true << false << true << 1 << L { E::fadeOutSounds(), beat };
    QTest::newRow("expired, 89 minutes") << expired << false << true << true << 89 << L { beat };
    // The limit is inclusive: 89 minutes give only a heartbeat, 90 add the automatic stop.
    QTest::newRow("expired, 90 minutes")
        << expired << false << true << true << 90 << L { beat, E::autoStop() };
    // All three kinds can fall on one tick, and then they keep the order fade, heartbeat, stop.
    QTest::newRow("expired, 90 minutes at 0:10")
        << expired << true << false << true << 90 << L { E::fadeOutSounds(), beat, E::autoStop() };
    // Ninety minutes alone do not stop a timer: a long countdown that is still going runs on.
    QTest::newRow("going with 90 minutes, not yet expired")
        << going << false << true << false << 90 << L { beat };
}

void tst_TimerEffectPlanner::tick()
{
    QFETCH(AppState, state);
    QFETCH(bool, atFadePoint);
    QFETCH(bool, fadeOutArmed);
    QFETCH(bool, countdownExpired);
    QFETCH(int, elapsedMin);
    QFETCH(L, expected);
    QCOMPARE(TimerEffectPlanner::planTick(state, atFadePoint, fadeOutArmed, countdownExpired, elapsedMin),
        expected);
}

void tst_TimerEffectPlanner::describesEffectsForLogs()
{
    // One effect for each shape of payload: two states, one state, a string, two flags and none.
    const L effects { E::panelFollowTimer(AppState::timeExpired, AppState::idle),
        E::syncSleep(AppState::paused), E::publish("restore"_L1), E::statsPanelPaused(true),
        E::heartbeat(false), E::expire() };
    // The text quotes strings, names the heartbeat's flag as force, and writes no brackets for an
    // effect without a payload.
    QCOMPARE(describe(effects),
        u"[panelFollowTimer(timeExpired, idle), syncSleep(paused), publish(\"restore\"), "
        u"statsPanelPaused(true), heartbeat(force: false), expire]"_s);
    QCOMPARE(kindName(E::Kind::expire), u"expire"_s);
    // Equality covers the payload as well as the kind: the same kind with another flag differs,
    // and so do two kinds with the same state. The list comparisons above rest on this.
    QVERIFY(E::heartbeat(true) != E::heartbeat(false));
    QVERIFY(E::syncSleep(AppState::idle) != E::syncTickRate(AppState::idle));
}

QTEST_GUILESS_MAIN(tst_TimerEffectPlanner)
#include "tst_TimerEffectPlanner.moc"
