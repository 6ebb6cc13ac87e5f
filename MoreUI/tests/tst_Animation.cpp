/*
 * Tests the animation pieces from the bottom up: the spring and Bezier curves as pure functions of
 * time, then the animations that rescale them, then values that run on a clock. Curves are checked
 * against closed formulas or known points. The value tests move a manual clock by hand, so each
 * expected number follows from the time advanced and no test waits.
 */
#include "MoreUI/Painting/AnimatedValue.h"
#include "MoreUI/Painting/Animation.h"
#include "MoreUI/Painting/AnimationSwitch.h"

#include <QTest>
#include <QWidget>

#include <cmath>
#include <numbers>

using namespace MoreUI;

class tst_Animation : public QObject
{
    Q_OBJECT
private slots:
    void underdampedSpringOvershootsByTheTextbookAmount_data();
    void underdampedSpringOvershootsByTheTextbookAmount();
    void criticallyDampedSpringNeverOvershootsAndSettles();
    void easeInOutCurve_data();
    void easeInOutCurve();
    void speedAndDelayRescaleTime();
    void animatedValueFollowsTheClock();
    void delayedTargetStillArrivesAfterANewerOne();
    void disabledSubtreeJumpsToTheEnd();
};

void tst_Animation::underdampedSpringOvershootsByTheTextbookAmount_data()
{
    // Each row keeps the damping below 1; at 1 the formulas in the test would divide by zero.
    QTest::addColumn<double>("response");
    QTest::addColumn<double>("damping");
    QTest::newRow("press spring") << 0.5 << 0.5;
    QTest::newRow("bouncy") << 0.5 << 0.2;
    QTest::newRow("long") << 1.2 << 0.7;
}

void tst_Animation::underdampedSpringOvershootsByTheTextbookAmount()
{
    QFETCH(double, response);
    QFETCH(double, damping);
    const Spring spring { response, damping };
    // Peak at half the damped period, overshoot exp(-pi zeta / sqrt(1 - zeta^2)).
    const double dampedFrequency = 2 * std::numbers::pi / response * std::sqrt(1 - damping * damping);
    // For response 0.5 and damping 0.5 the damped frequency is about 10.88, so the peak comes at
    // about 0.289 s with an overshoot of about 0.163.
    const double peakTime = std::numbers::pi / dampedFrequency;
    const double overshoot = std::exp(-std::numbers::pi * damping / std::sqrt(1 - damping * damping));
    QCOMPARE_LT(std::abs(spring.value(peakTime) - (1 + overshoot)), 1e-9);
    // Lower on both sides: the value is a peak there, not just a point the curve passes through.
    QVERIFY(spring.value(peakTime * 0.95) < spring.value(peakTime));
    QVERIFY(spring.value(peakTime * 1.05) < spring.value(peakTime));
    const double settle = spring.settlingDuration();
    // The spring still swings after this time, so a stretch of two seconds is sampled rather than
    // one instant.
    for (double t = settle; t < settle + 2; t += 0.01)
        QCOMPARE_LT(std::abs(spring.value(t) - 1), 0.001);
}

void tst_Animation::criticallyDampedSpringNeverOvershootsAndSettles()
{
    const Spring spring { 0.5, 1.0 };
    double previous = 0;
    for (double t = 0.005; t < 2; t += 0.005) {
        const double v = spring.value(t);
        // Rising at each step and never above 1 together rule out any swing back.
        QVERIFY(v >= previous);
        QVERIFY(v <= 1);
        previous = v;
    }
    const double settle = spring.settlingDuration();
    // The settling time is the moment when exactly 0.001 of the way is left.
    QCOMPARE_LT(std::abs(1 - spring.value(settle) - 0.001), 1e-6);
    // The animation reports a full 1 once it is over, where the bare spring would still fall just
    // short.
    QCOMPARE(Animation::standard().progress(settle + 0.01), 1.0);
}

void tst_Animation::easeInOutCurve_data()
{
    QTest::addColumn<double>("time");
    QTest::addColumn<double>("value");
    QTest::newRow("start") << 0.0 << 0.0;
    // The curve is symmetric about its middle: this value and the one at three quarters add up to
    // 1.
    QTest::newRow("quarter") << 0.25 << 0.12916193;
    QTest::newRow("middle") << 0.5 << 0.5;
    QTest::newRow("three quarters") << 0.75 << 0.87083807;
    QTest::newRow("end") << 1.0 << 1.0;
    // Times after the end hold the final value instead of running on along the curve.
    QTest::newRow("past the end") << 1.5 << 1.0;
}

void tst_Animation::easeInOutCurve()
{
    QFETCH(double, time);
    QFETCH(double, value);
    QCOMPARE_LT(std::abs(CubicBezier::easeInOut().valueAt(time) - value), 1e-6);
    // The same fraction of a two-second animation: a quarter is reached at 0.5 s.
    QCOMPARE_LT(std::abs(Animation::easeInOut(2).progress(time * 2) - value), 1e-6);
}

void tst_Animation::speedAndDelayRescaleTime()
{
    const Animation plain = Animation::spring(0.5, 0.5);
    const Animation fast = plain.speed(2);
    // Double speed reaches at 0.05 s what the plain animation reaches at 0.1 s.
    QCOMPARE(fast.progress(0.05), plain.progress(0.1));
    QCOMPARE_LT(std::abs(fast.totalDuration() - plain.totalDuration() / 2), 1e-9);
    const Animation later = Animation::easeInOut(1).delay(0.3);
    QCOMPARE(later.progress(0.3), 0.0);
    // 0.8 s less the 0.3 s delay is the middle of the one-second curve.
    QCOMPARE(later.progress(0.8), 0.5);
    QCOMPARE_LT(std::abs(later.totalDuration() - 1.3), 1e-9);
    QCOMPARE(Animation::none().progress(0), 1.0);
}

void tst_Animation::animatedValueFollowsTheClock()
{
    ManualAnimationClock clock;
    AnimatedValue value(10, nullptr, clock);
    value.animateTo(20, Animation::easeInOut(1));
    QVERIFY(value.isAnimating());
    QCOMPARE(value.value(), 10.0);
    clock.advance(0.5);
    QCOMPARE(value.value(), 15.0);
    // Retargeting mid-way starts from the value shown now.
    value.animateTo(0, Animation::linear(1));
    clock.advance(0.5);
    // Halfway from 15 to 0. Had it started from the old target 20, this would be 10.
    QCOMPARE(value.value(), 7.5);
    // Goes half a second past the end, so the value must stop at the target.
    clock.advance(1);
    QCOMPARE(value.value(), 0.0);
    QVERIFY(!value.isAnimating());
    QCOMPARE(value.target(), 0.0);
}

void tst_Animation::delayedTargetStillArrivesAfterANewerOne()
{
    // Two releases of a pulsing button 0.2 s apart: the first one's return to
    // 1.0, due 0.3 s after it, lands while the second pulse is under way.
    ManualAnimationClock clock;
    AnimatedValue scale(1, nullptr, clock);
    const Animation shrink = Animation::linear(0.1);
    const Animation back = Animation::linear(0.1).delay(0.3);
    scale.animateTo(0.8, shrink);
    scale.animateTo(1.0, back);
    clock.advance(0.2);
    // The shrink ended at 0.1 s and the return starts only at 0.3 s, so the value rests at 0.8.
    QCOMPARE(scale.value(), 0.8);
    scale.animateTo(0.8, shrink);
    scale.animateTo(1.0, back);
    clock.advance(0.15);
    // Now at 0.35 s: the first return, running from 0.3 to 0.4 s, is halfway from 0.8 to 1.0. A
    // newer target doesn't cancel a delayed one.
    QCOMPARE_LT(std::abs(scale.value() - 0.9), 1e-9);
    clock.advance(0.05);
    QCOMPARE(scale.value(), 1.0);
    clock.advance(0.2);
    // At 0.6 s the second return, due at 0.5 s, has run as well; it started from 1.0 and changed
    // nothing.
    QCOMPARE(scale.value(), 1.0);
    QVERIFY(!scale.isAnimating());
}

void tst_Animation::disabledSubtreeJumpsToTheEnd()
{
    QWidget outer;
    auto *inner = new QWidget(&outer);
    ManualAnimationClock clock;
    AnimatedValue animatedInside(0, inner, clock);
    AnimatedValue animatedOutside(0, &outer, clock);
    // Switched off on the inner widget only; the outer one shows that its parent isn't affected.
    setAnimationsDisabled(inner);
    QVERIFY(!animationsEnabled(inner));
    QVERIFY(animationsEnabled(&outer));
    animatedInside.animateTo(5, Animation::standard());
    animatedOutside.animateTo(5, Animation::standard());
    // The clock hasn't moved, so the inside value jumped while the outside one is still at its
    // start.
    QCOMPARE(animatedInside.value(), 5.0);
    QVERIFY(!animatedInside.isAnimating());
    QCOMPARE(animatedOutside.value(), 0.0);
    setAnimationsDisabled(inner, false);
    animatedInside.animateTo(0, Animation::standard());
    // Switched on again, a new target animates: with the clock still, the value stays where it
    // was.
    QCOMPARE(animatedInside.value(), 5.0);
}

QTEST_MAIN(tst_Animation)
#include "tst_Animation.moc"
