/*
 * Checks how playback rate requests, the page's rate reports and the on-screen rate flash depend
 * on each other, and how a saved position becomes a resume time. A request only sends a script and
 * is remembered. The rate in use changes when the page reports it, and the flash appears then,
 * except at the ends of the range, where it comes at once. Each rate test gets a fresh ready page
 * from a rig, while the resume rows call a static function and need none.
 */
#include "PlayerControllerRig.h"

#include <QStandardPaths>
#include <QTest>

#include <limits>

using namespace LoFiTest;
using LoFiPlayerKit::PlaybackPosition;
using LoFiPlayerKit::YouTubePlayerController;
using RateFlash = YouTubePlayerController::RateFlash;

using OptionalPosition = std::optional<PlaybackPosition>;
using OptionalText = std::optional<QString>;

class tst_YouTubePlayerControllerRate : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void stepsAtTheEndsFlashWithoutACommand();
    void stepSendsARequestAndTheReportFlashes();
    void unrequestedReportDoesNotFlash();
    void secondStepBeforeTheReport();
    void refusedRateFlashesTheRateInUse();
    void liveStreamsHaveNoRateControl();
    void loadsResetTheRate();
    void resumeSeconds_data();
    void resumeSeconds();

private:
    // Posts a rate report as the page does when the player's rate has changed. The refusal case
    // posts its own message, because it needs a different reason.
    static void rateReport(PlayerControllerRig &rig, double rate)
    {
        rig.post({ { "type", "rate" }, { "value", rate }, { "why", "event" } });
    }
};

void tst_YouTubePlayerControllerRate::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
}

// 1.0 is the lowest step and 2.0 the highest. A step beyond either end returns the rate in use,
// sends no script and flashes right away, since no report will follow.
void tst_YouTubePlayerControllerRate::stepsAtTheEndsFlashWithoutACommand()
{
    PlayerControllerRig rig;
    rig.readyWith(videoA);
    QCOMPARE(rig.controller.stepRate(false), 1.0);
    QVERIFY(rig.scripts().isEmpty());
    // The fields are the rate, whether the step went up, and a running count. The extra
    // parentheses keep the commas in the braces from splitting the macro's arguments.
    QCOMPARE(rig.controller.rateFlash(), (RateFlash { 1.0, false, 1 }));
    QCOMPARE(rig.controller.stepRate(false), 1.0);
    // Rate and direction repeat, so only the count tells this flash from the one before.
    QCOMPARE(rig.controller.rateFlash(), (RateFlash { 1.0, false, 2 }));

    rateReport(rig, 2.0);
    QCOMPARE(rig.controller.stepRate(true), 2.0);
    QVERIFY(rig.scripts().isEmpty());
    // The count goes from 2 to 3, so the unrequested report of 2.0 in between caused no flash.
    QCOMPARE(rig.controller.rateFlash(), (RateFlash { 2.0, true, 3 }));
}

void tst_YouTubePlayerControllerRate::stepSendsARequestAndTheReportFlashes()
{
    PlayerControllerRig rig;
    rig.readyWith(videoA);
    rateReport(rig, 1.5);
    QCOMPARE(rig.controller.stepRate(true), 1.75);
    QCOMPARE(rig.scripts(), QStringList { "ytSetRate(1.75)" });
    // Until the page answers, the old rate stays in force and nothing flashes. Only the pending
    // request shows that a change is on its way.
    QCOMPARE(rig.controller.playbackRate(), 1.5);
    QCOMPARE(rig.controller.rateFlash(), std::nullopt);
    QVERIFY(rig.controller.pendingRateRequest());

    rateReport(rig, 1.75);
    QCOMPARE(rig.controller.playbackRate(), 1.75);
    QCOMPARE(rig.controller.rateFlash(), (RateFlash { 1.75, true, 1 }));
    QVERIFY(!rig.controller.pendingRateRequest());

    QVERIFY(rig.controller.setRate(1.0));
    QCOMPARE(rig.scripts().last(), "ytSetRate(1.0)");
    rateReport(rig, 1.0);
    // The direction compares the request with the rate before it: 1.75 to 1.0 is a step down.
    QCOMPARE(rig.controller.rateFlash(), (RateFlash { 1.0, false, 2 }));
}

void tst_YouTubePlayerControllerRate::unrequestedReportDoesNotFlash()
{
    PlayerControllerRig rig;
    rig.readyWith(videoA);
    rateReport(rig, 1.25);
    QCOMPARE(rig.controller.playbackRate(), 1.25);
    QCOMPARE(rig.controller.rateFlash(), std::nullopt);
    // The difference is 0.0005, small enough to count as the same rate, so the stored value does
    // not move.
    rateReport(rig, 1.2505); // within the tolerance: kept
    QCOMPARE(rig.controller.playbackRate(), 1.25);
}

void tst_YouTubePlayerControllerRate::secondStepBeforeTheReport()
{
    PlayerControllerRig rig;
    rig.readyWith(videoA);
    QCOMPARE(rig.controller.stepRate(true), 1.25);
    // Steps start from the reported rate, which is still 1.0, and not from the pending 1.25. Two
    // quick steps therefore ask for 1.25 twice and do not reach 1.5.
    QCOMPARE(rig.controller.stepRate(true), 1.25);
    QCOMPARE(rig.scripts(), QStringList(2, "ytSetRate(1.25)"));
    rateReport(rig, 1.25);
    QCOMPARE(rig.controller.rateFlash(), (RateFlash { 1.25, true, 1 }));
    // The first report settled the request, so this one counts as unrequested and the counter
    // stays at 1.
    rateReport(rig, 1.25); // the second request was the same one: no second flash
    QCOMPARE(rig.controller.rateFlashCounter(), 1);
}

void tst_YouTubePlayerControllerRate::refusedRateFlashesTheRateInUse()
{
    PlayerControllerRig rig;
    rig.readyWith(videoA);
    QVERIFY(rig.controller.setRate(2.0));
    // The page answers with the old rate after a timeout. The flash shows the 1.0 really in use,
    // but keeps the upward direction of the request for 2.0.
    rig.post({ { "type", "rate" }, { "value", 1.0 }, { "why", "timeout" } });
    QCOMPARE(rig.controller.playbackRate(), 1.0);
    QCOMPARE(rig.controller.rateFlash(), (RateFlash { 1.0, true, 1 }));
}

void tst_YouTubePlayerControllerRate::liveStreamsHaveNoRateControl()
{
    PlayerControllerRig rig;
    // With no video loaded there is nothing to seek in, so both rate calls refuse: stepRate with
    // nullopt and setRate with false.
    QVERIFY(!rig.controller.canSeek());
    QCOMPARE(rig.controller.stepRate(true), std::nullopt);
    QVERIFY(!rig.controller.setRate(1.5));

    rig.readyWith(videoA);
    QVERIFY(rig.controller.canSeek());
    QVERIFY(!rig.controller.canJumpToLive());
    // The live flag in a state report is what takes seeking and rate control away and offers the
    // jump to live instead.
    rig.state(1, 30.0, true);
    QVERIFY(!rig.controller.canSeek());
    QVERIFY(rig.controller.canJumpToLive());
    QCOMPARE(rig.controller.stepRate(true), std::nullopt);
    QVERIFY(!rig.controller.setRate(1.5));
    QVERIFY(rig.scripts().isEmpty());
    QCOMPARE(rig.controller.rateFlash(), std::nullopt);
}

void tst_YouTubePlayerControllerRate::loadsResetTheRate()
{
    PlayerControllerRig rig;
    rig.readyWith(videoA);
    rateReport(rig, 1.5);
    rig.controller.setRate(2.0);
    rig.controller.load(videoB, false);
    // The request is dropped at once, so a late answer for the old video cannot flash on the new
    // one. The rate itself follows only after settle.
    QVERIFY(!rig.controller.pendingRateRequest());
    QCOMPARE(rig.controller.playbackRate(), 1.5); // on the next turn
    rig.settle();
    QCOMPARE(rig.controller.playbackRate(), 1.0);

    rateReport(rig, 1.5);
    rig.controller.setRate(2.0);
    rig.controller.tearDownWebView();
    QVERIFY(!rig.controller.pendingRateRequest());
    // Tearing down resets the rate immediately, without a settle.
    QCOMPARE(rig.controller.playbackRate(), 1.0);
}

void tst_YouTubePlayerControllerRate::resumeSeconds_data()
{
    const QString a = QStringLiteral("aaaaaaaaaaa");
    const QString b = QStringLiteral("bbbbbbbbbbb");
    QTest::addColumn<OptionalText>("current");
    QTest::addColumn<OptionalPosition>("position");
    QTest::addColumn<int>("seconds");
    QTest::newRow("truncated") << OptionalText(a) << OptionalPosition({ a, 754.8, false }) << 754;
    QTest::newRow("just under a minute") << OptionalText(a) << OptionalPosition({ a, 59.99, false }) << 59;
    // The lower bound is inclusive: 1.0 resumes at 1, while 0.6 is cut to 0 and starts from the
    // beginning.
    QTest::newRow("exactly one second") << OptionalText(a) << OptionalPosition({ a, 1.0, false }) << 1;
    QTest::newRow("under a second") << OptionalText(a) << OptionalPosition({ a, 0.6, false }) << 0;
    QTest::newRow("live stream") << OptionalText(a) << OptionalPosition({ a, 754.8, true }) << 0;
    // The position belongs to another video than the current one and must not be carried over.
    QTest::newRow("another video") << OptionalText(a) << OptionalPosition({ b, 754.8, false }) << 0;
    QTest::newRow("no current video") << OptionalText() << OptionalPosition({ a, 754.8, false }) << 0;
    QTest::newRow("no position") << OptionalText(a) << OptionalPosition() << 0;
    // Infinity has no whole-number value, so it counts as no position.
    QTest::newRow("not finite") << OptionalText(a)
                                << OptionalPosition({ a, std::numeric_limits<double>::infinity(), false })
                                << 0;
    // 1e12 is above the largest int, and converting it directly would be undefined behaviour, so
    // the result is capped at that largest value.
    QTest::newRow("beyond a whole number")
        << OptionalText(a) << OptionalPosition({ a, 1e12, false }) << std::numeric_limits<int>::max();
}

void tst_YouTubePlayerControllerRate::resumeSeconds()
{
    QFETCH(OptionalText, current);
    QFETCH(OptionalPosition, position);
    QFETCH(int, seconds);
    QCOMPARE(YouTubePlayerController::resumeSeconds(current, position), seconds);
}

QTEST_MAIN(tst_YouTubePlayerControllerRate)
#include "tst_YouTubePlayerControllerRate.moc"
