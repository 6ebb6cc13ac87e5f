/*
 * Checks a value that swings between two ends, moving time by hand so no test waits on a real
 * timer. The data rows give moments on one delayed swing, while the last test covers what the
 * value falls back to once the swinging ends.
 */
#include "MoreUI/Painting/AnimationSwitch.h"
#include "MoreUI/Painting/RepeatingPulse.h"

#include <QSignalSpy>
#include <QTest>
#include <QWidget>

using namespace MoreUI;

class tst_RepeatingPulse : public QObject
{
    Q_OBJECT
private slots:
    void swingsBackAndForthAfterItsDelay_data();
    void swingsBackAndForthAfterItsDelay();
    void restsWhenStoppedOrSwitchedOff();
};

void tst_RepeatingPulse::swingsBackAndForthAfterItsDelay_data()
{
    QTest::addColumn<double>("at");
    QTest::addColumn<double>("value");
    // Opacity 1 -> 0 over 0.6 s each way, starting 0.15 s after start().
    QTest::newRow("waiting") << 0.1 << 1.0;
    QTest::newRow("half way out") << 0.45 << 0.5;
    QTest::newRow("out") << 0.75 << 0.0;
    QTest::newRow("half way back") << 1.05 << 0.5;
    QTest::newRow("back") << 1.35 << 1.0;
    // 41 swings of 0.6 s end at an odd count, so the value is at the far end, 0, and not back at
    // 1.
    QTest::newRow("out again, many swings on") << 0.15 + 0.6 * 41 << 0.0;
}

void tst_RepeatingPulse::swingsBackAndForthAfterItsDelay()
{
    QFETCH(double, at);
    QFETCH(double, value);
    ManualAnimationClock clock;
    RepeatingPulse pulse(1.0, 0.0, 0.6, nullptr, clock);
    pulse.start(0.15);
    clock.advance(at);
    QVERIFY(std::abs(pulse.value() - value) < 1e-3);
}

void tst_RepeatingPulse::restsWhenStoppedOrSwitchedOff()
{
    ManualAnimationClock clock;
    QWidget owner;
    RepeatingPulse pulse(1.0, 0.2, 0.7, &owner, clock);
    QSignalSpy changes(&pulse, &RepeatingPulse::changed);
    pulse.start();
    clock.advance(0.7);
    QVERIFY(std::abs(pulse.value() - 0.2) < 1e-3);
    pulse.stop();
    QCOMPARE(pulse.value(), 1.0);
    // One change came from the clock step and one from the jump back to 1.0 in stop().
    QCOMPARE(changes.size(), 2);

    pulse.start();
    setAnimationsDisabled(&owner);
    clock.advance(0.7);
    QCOMPARE(pulse.value(), 1.0);
}

QTEST_MAIN(tst_RepeatingPulse)
#include "tst_RepeatingPulse.moc"
