/*
 * Checks CountDownTimer, the stopwatch under it and its clock texts with both time sources
 * replaced by plain variables, so no test waits for real time. A test makes a timer from a Clocks
 * object, moves the media seconds or the wall time, calls refresh() and compares the texts that
 * the timer then holds. The media clock drives remaining and elapsed time, the wall clock drives
 * the shown time and the end time, and several tests move only one of them to show which figure
 * depends on which.
 */
#include "Tavelune/Timer/ClockFormat.h"
#include "Tavelune/Timer/CountDownTimer.h"

#include <QScopeGuard>
#include <QSignalSpy>
#include <QTest>

using namespace Tavelune;

namespace {

// Both clocks of a countdown, moved by hand.
struct Clocks
{
    // Starting away from zero exposes a reading mistaken for elapsed time: 1000 s would already
    // take 16:40 off the countdown.
    double media = 1000.0;
    QDateTime wall { QDate(2024, 5, 1), QTime(12, 0) };

    // The lambdas capture this, so the timer sees later changes of both fields by itself. The
    // Clocks object must therefore outlive the timer and must not be moved or replaced by a copy
    // in the meantime.
    std::unique_ptr<CountDownTimer> make(int minutes, int seconds = 0)
    {
        return std::make_unique<CountDownTimer>(
            minutes, seconds, [this] { return media; }, [this] { return wall; });
    }
    // Runs the countdown's stopwatch for `seconds` of media time.
    void run(CountDownTimer &timer, double seconds)
    {
        // Starting comes first, because the span begins at the current reading; seconds added
        // before it would not count.
        timer.st()->start();
        media += seconds;
    }
};

// A missing value turns into -1, which no expected text contains, so an unset figure fails the
// comparison instead of being dereferenced.
QString clock(const std::optional<int> &min, const std::optional<int> &sec)
{
    return QStringLiteral("%1:%2").arg(min.value_or(-1)).arg(sec.value_or(-1), 2, 10, QChar(u'0'));
}

} // namespace

// Qt Test runs initTestCase once before the others, and a slot ending in _data fills the table for
// the test of the same name.
class tst_CountDownTimer : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void freshCountdown();
    void displayRounding_data();
    void displayRounding();
    void pausedCountdownMovesItsEndTime();
    void runningCountdownKeepsItsEndTime();
    void wallClockFollowsEachMinute();
    void aUtcWallClockGivesTheLocalTexts();
    void adjustRunning_data();
    void adjustRunning();
    void copiesShareTheStopwatch();
    void notifiesOncePerChangingRefresh();
    void minutesSecondsText_data();
    void minutesSecondsText();
    void stopwatchSpans();
};

void tst_CountDownTimer::initTestCase()
{
    // Expected hours such as 13:04 need a 24-hour locale, so it is fixed before a timer is made,
    // and the clock format is invalidated afterwards so that it is worked out again.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    ClockFormat::invalidate();
}

void tst_CountDownTimer::freshCountdown()
{
    Clocks clocks;
    auto timer = clocks.make(25);
    // There is no refresh() in this test: construction alone has to fill all the texts.
    QCOMPARE(timer->countDownBase(), 1500.0);
    QCOMPARE(clock(timer->mainMin(), timer->mainSec()), "25:00");
    QCOMPARE(clock(timer->timePassedUpMin(), timer->timePassedUpSec()), "0:00");
    QCOMPARE(timer->endTimeHr() + ':' + timer->endTimeMin(), "12:25");
    QCOMPARE(timer->clockHr() + ':' + timer->clockMin(), "12:00");
    QVERIFY(!timer->timeExpired());
    QVERIFY(!timer->st()->isGoing());
    QVERIFY(timer->publishesToViews());
}

void tst_CountDownTimer::displayRounding_data()
{
    QTest::addColumn<double>("elapsed");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("countUp");
    QTest::addColumn<bool>("expired");
    // Both figures round to the nearest second: 1499.6 s left gives 25:00 and 0.4 s passed gives
    // 0:00. At 0.6 s they become 1499 and 1.
    QTest::newRow("just started") << 0.4 << "25:00"
                                  << "0:00" << false;
    QTest::newRow("first second") << 0.6 << "24:59"
                                  << "0:01" << false;
    // Expiry looks at the unrounded time. With 0.4 s left the display already reads 0:00, yet the
    // countdown has not expired; at exactly 1500.0 it has.
    QTest::newRow("half a second left") << 1499.6 << "0:00"
                                        << "25:00" << false;
    QTest::newRow("run out") << 1500.0 << "0:00"
                             << "25:00" << true;
    // Past the end the main figure counts up again without a sign: 65.4 s over gives 1:05, while
    // the count-up goes on to 1565 s, 26:05.
    QTest::newRow("overtime") << 1565.4 << "1:05"
                              << "26:05" << true;
    // Minutes do not roll over into hours: 3661 s over is 61:01, and 5161 s passed is 86:01.
    QTest::newRow("long overtime") << 1500.0 + 3600 + 61 << "61:01"
                                   << "86:01" << true;
}

void tst_CountDownTimer::displayRounding()
{
    QFETCH(double, elapsed);
    QFETCH(QString, shown);
    QFETCH(QString, countUp);
    QFETCH(bool, expired);
    Clocks clocks;
    auto timer = clocks.make(25);
    clocks.run(*timer, elapsed);
    timer->refresh();
    QCOMPARE(clock(timer->mainMin(), timer->mainSec()), shown);
    QCOMPARE(clock(timer->timePassedUpMin(), timer->timePassedUpSec()), countUp);
    QCOMPARE(timer->timeExpired(), expired);
}

void tst_CountDownTimer::pausedCountdownMovesItsEndTime()
{
    Clocks clocks;
    auto timer = clocks.make(25);
    clocks.run(*timer, 10 * 60 + 20.4);
    timer->pause();
    clocks.media += 500; // a paused stopwatch does not count
    timer->refresh();
    // 1500 - 620.4 leaves 879.6 s, which the display rounds to 880 s, 14:40, unlike the end time
    // below.
    QCOMPARE(clock(timer->mainMin(), timer->mainSec()), "14:40");
    QCOMPARE(clock(timer->timePassedUpMin(), timer->timePassedUpSec()), "10:20");
    // 14 min 39.6 s left, truncated to 879 s from now.
    QCOMPARE(timer->endTimeHr() + ':' + timer->endTimeMin(), "12:14");
    // While paused, the end is counted anew from the current wall time: 12:30:00 plus 879 s is
    // 12:44:39.
    clocks.wall = clocks.wall.addSecs(30 * 60);
    timer->refresh();
    QCOMPARE(timer->endTimeHr() + ':' + timer->endTimeMin(), "12:44");
    QCOMPARE(timer->clockHr() + ':' + timer->clockMin(), "12:30");

    // Resuming adds to the time kept at the pause and skips the 500 s in between: 879.6 - 60
    // rounds to 820 s, 13:40.
    timer->st()->start();
    clocks.media += 60;
    timer->refresh();
    QCOMPARE(clock(timer->mainMin(), timer->mainSec()), "13:40");
}

void tst_CountDownTimer::runningCountdownKeepsItsEndTime()
{
    Clocks clocks;
    auto timer = clocks.make(25);
    clocks.run(*timer, 60);
    // The wall clock moves 20 minutes but the media clock only one. An end time recomputed from
    // the time left would read 12:44, so 12:25 shows that a running countdown keeps it.
    clocks.wall = clocks.wall.addSecs(20 * 60);
    timer->refresh();
    QCOMPARE(timer->endTimeHr() + ':' + timer->endTimeMin(), "12:25");
    QCOMPARE(timer->clockHr() + ':' + timer->clockMin(), "12:20");
}

void tst_CountDownTimer::wallClockFollowsEachMinute()
{
    Clocks clocks;
    clocks.wall = QDateTime(QDate(2024, 5, 1), QTime(12, 59, 58));
    auto timer = clocks.make(25);
    clocks.wall = clocks.wall.addSecs(1);
    timer->refresh();
    QCOMPARE(timer->clockHr() + ':' + timer->clockMin(), "12:59");
    clocks.wall = clocks.wall.addSecs(1);
    timer->refresh();
    QCOMPARE(timer->clockHr() + ':' + timer->clockMin(), ClockFormat::hourText(clocks.wall) + ":00");
    // A change of the clock format remakes the texts within the same minute.
    const quint64 before = ClockFormat::generation();
    ClockFormat::invalidate();
    QCOMPARE(ClockFormat::generation(), before + 1);
    timer->refresh();
    QCOMPARE(timer->clockHr(), ClockFormat::hourText(clocks.wall));
}

void tst_CountDownTimer::aUtcWallClockGivesTheLocalTexts()
{
    // A zone half an hour off UTC: the local minute still begins with the UTC one.
    const QByteArray zone = qgetenv("TZ");
    qputenv("TZ", "Asia/Kolkata");
    // The guard also runs when a failed comparison returns early, so later tests get their zone
    // back. A null value means the variable was unset, which differs from set but empty.
    const auto restore = qScopeGuard([&] {
        zone.isNull() ? qunsetenv("TZ") : qputenv("TZ", zone);
    });
    Clocks local;
    local.wall = QDateTime(QDate(2024, 5, 1), QTime(12, 59, 59));
    Clocks utc = local;
    utc.wall = local.wall.toUTC();
    QCOMPARE(utc.wall.time(), QTime(7, 29, 59));
    auto shown = local.make(25);
    auto ticked = utc.make(25);
    // The first round compares the texts from construction, the second those after both clocks
    // have crossed into 13:00 local time, 7:30 UTC.
    for (int step = 0; step < 2; ++step) {
        QCOMPARE(ticked->clockHr() + ':' + ticked->clockMin(), shown->clockHr() + ':' + shown->clockMin());
        QCOMPARE(ticked->endTimeHr() + ':' + ticked->endTimeMin(), shown->endTimeHr() + ':' + shown->endTimeMin());
        local.wall = local.wall.addSecs(1);
        utc.wall = utc.wall.addSecs(1);
        shown->refresh();
        ticked->refresh();
    }
    QCOMPARE(ticked->clockHr() + ':' + ticked->clockMin(), ClockFormat::hourText(local.wall) + ":00");
}

void tst_CountDownTimer::adjustRunning_data()
{
    QTest::addColumn<int>("plannedMin");
    QTest::addColumn<double>("elapsed");
    QTest::addColumn<int>("by");
    QTest::addColumn<RunningAdjustResult>("expected");
    QTest::addColumn<double>("newBase");
    QTest::addColumn<QString>("endTime");

    // The cap is tested against the base before the step, so 59 may go to 64. The wall clock
    // stands still in these rows, so an applied step ends at 12:00 plus the time left.
    QTest::newRow("+5 under the cap")
        << 59 << 0.0 << 5 << RunningAdjustResult::applied({ 59, 64, 0, 3840 }) << 3840.0 << "13:04";
    QTest::newRow("+5 at the cap") << 60 << 0.0 << 5 << RunningAdjustResult::ignored("base 60m at max 60m")
                                   << 3600.0 << "13:00";
    // 1500 - 300 - 1170 would leave 30 s, below the one minute a step down has to leave.
    QTest::newRow("-5 leaves under a minute")
        << 25 << 19 * 60 + 30.0 << -5 << RunningAdjustResult::ignored("remaining 0:30 < 1:00") << 1500.0
        << "12:25";
    QTest::newRow("-5 below five minutes")
        << 9 << 0.0 << -5 << RunningAdjustResult::ignored("remaining 4:00 < 1:00") << 540.0 << "12:09";
    // Overtime counts as negative time left: 1500 - 300 - 1600.4 is -400.4 s, written as -6:40.
    QTest::newRow("-5 past the end") << 25 << 1600.4 << -5
                                     << RunningAdjustResult::ignored("remaining -6:40 < 1:00") << 1500.0
                                     << "12:25";
    QTest::newRow("-5 applied") << 25 << 15 * 60.0 << -5 << RunningAdjustResult::applied({ 25, 20, 900, 300 })
                                << 1200.0 << "12:05";
    // Both lower limits are inclusive: a base of five minutes and 300 - 240 = 60 s left still
    // pass.
    QTest::newRow("-5 to exactly five minutes and one left")
        << 10 << 4 * 60.0 << -5 << RunningAdjustResult::applied({ 10, 5, 240, 60 }) << 300.0 << "12:01";
}

void tst_CountDownTimer::adjustRunning()
{
    QFETCH(int, plannedMin);
    QFETCH(double, elapsed);
    QFETCH(int, by);
    QFETCH(RunningAdjustResult, expected);
    QFETCH(double, newBase);
    QFETCH(QString, endTime);
    Clocks clocks;
    auto timer = clocks.make(plannedMin);
    clocks.run(*timer, elapsed);
    // Watching begins after the run, so only the step itself can be counted; an ignored step must
    // stay silent.
    QSignalSpy changes(timer.get(), &CountDownTimer::objectWillChange);
    QCOMPARE(timer->adjustRunning(by), expected);
    QCOMPARE(timer->countDownBase(), newBase);
    QCOMPARE(timer->endTimeHr() + ':' + timer->endTimeMin(), endTime);
    QCOMPARE(changes.isEmpty(), !expected.isApplied());
}

void tst_CountDownTimer::copiesShareTheStopwatch()
{
    Clocks clocks;
    auto shown = clocks.make(25);
    auto fresh = clocks.make(10);
    QSignalSpy changes(shown.get(), &CountDownTimer::objectWillChange);
    shown->copyState(*fresh);
    QCOMPARE(changes.size(), 1);
    QCOMPARE(shown->countDownBase(), 600.0);
    // The two timers now hold the same stopwatch, not equal ones, so starting it through one makes
    // the other count: 600 - 90 is 8:30.
    QCOMPARE(shown->st(), fresh->st());
    QCOMPARE(clock(shown->mainMin(), shown->mainSec()), "10:00");

    fresh->st()->start();
    clocks.media += 90;
    shown->refresh();
    QCOMPARE(clock(shown->mainMin(), shown->mainSec()), "8:30");
    QVERIFY(fresh->st()->isGoing());
}

void tst_CountDownTimer::notifiesOncePerChangingRefresh()
{
    Clocks clocks;
    auto timer = clocks.make(25);
    QSignalSpy changes(timer.get(), &CountDownTimer::objectWillChange);
    timer->refresh();
    QCOMPARE(changes.size(), 0); // nothing moved

    // Minutes and seconds both change here, yet views get a single notification.
    clocks.run(*timer, 61);
    timer->refresh();
    QCOMPARE(changes.size(), 1);

    // Switching publishing off silences the signal only; the figures still follow, 1500 - 122 =
    // 1378 s.
    timer->setPublishesToViews(false);
    clocks.media += 61;
    timer->refresh();
    QCOMPARE(changes.size(), 1);
    QCOMPARE(clock(timer->mainMin(), timer->mainSec()), "22:58");
}

void tst_CountDownTimer::minutesSecondsText_data()
{
    QTest::addColumn<qint64>("seconds");
    QTest::addColumn<QString>("text");
    QTest::newRow("under a minute") << qint64(45) << "0:45";
    // The sign goes in front of the split absolute value, so -75 is -1:15.
    QTest::newRow("negative") << qint64(-75) << "-1:15";
    QTest::newRow("zero") << qint64(0) << "0:00";
    QTest::newRow("hours") << qint64(3725) << "62:05";
}

void tst_CountDownTimer::minutesSecondsText()
{
    QFETCH(qint64, seconds);
    QFETCH(QString, text);
    QCOMPARE(CountDownTimer::minutesSecondsText(seconds), text);
}

void tst_CountDownTimer::stopwatchSpans()
{
    double now = 50;
    Stopwatch watch(std::nullopt, [&] { return now; });
    QCOMPARE(watch.elapsed(), 0.0);
    watch.start();
    now += 10;
    watch.start(); // already running: the span keeps its start
    now += 5;
    QCOMPARE(watch.elapsed(), 15.0);
    watch.setOfflinetTime(2);
    QCOMPARE(watch.elapsed(), 17.0);
    // Pausing folds the running span and the offline time into the kept total, 15 + 2, and clears
    // both.
    watch.pause();
    QCOMPARE(watch.memoredTime(), 17.0);
    QVERIFY(!watch.startTime() && !watch.offlinetTime() && !watch.isGoing());
    now += 100;
    QCOMPARE(watch.elapsed(), 17.0);
    watch.start();
    now += 3;
    QCOMPARE(watch.elapsed(), 20.0);

    watch.setOfflinetTime(4);
    // Restarting drops the kept 17 s and the running 3 s and counts on from the offline time
    // alone; reset() drops that too and stops.
    watch.restart();
    QCOMPARE(watch.elapsed(), 4.0); // restart keeps the offline time
    now += 1;
    QCOMPARE(watch.elapsed(), 5.0);
    watch.reset();
    QCOMPARE(watch.elapsed(), 0.0);
    QVERIFY(!watch.isGoing());
}

QTEST_GUILESS_MAIN(tst_CountDownTimer)
#include "tst_CountDownTimer.moc"
