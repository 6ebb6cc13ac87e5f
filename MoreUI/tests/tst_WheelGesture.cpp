/*
 * Drives a WheelGesture with scroll phases and a hand-moved clock, and checks how the events are
 * grouped into gestures. Events without a phase are grouped by the time since the last one, while
 * phased events follow their begin and end whatever the clock says. A separate table checks how a
 * wheel event's pixel and angle deltas become one scrolling distance.
 */
#include "MoreUI/Helpers/WheelGesture.h"

#include <QTest>
#include <QWheelEvent>

using namespace MoreUI;

using Step = WheelGesture::Step;

class tst_WheelGesture : public QObject
{
    Q_OBJECT
private slots:
    void phaseLessEventsAreGroupedByTime();
    void phasesAreTakenAsTheyCome();
    void phasedGestureSurvivesARest();
    void scrollingDelta_data();
    void scrollingDelta();
};

void tst_WheelGesture::phaseLessEventsAreGroupedByTime()
{
    // Time passes only through advance(), so the limits can be hit exactly and without waiting.
    // The gesture reads this clock, which therefore has to be declared first and outlive it.
    ManualAnimationClock clock;
    WheelGesture gesture(clock);
    QVERIFY(!gesture.isActive());
    QCOMPARE(gesture.step(Qt::NoScrollPhase), Step::began);
    clock.advance(0.1);
    QCOMPARE(gesture.step(Qt::NoScrollPhase), Step::moved);
    // By now 0.25 s have gone by since the gesture began, so the quiet time must be counted from
    // the latest event and not from the start.
    clock.advance(0.15); // exactly the quiet time after the last event: still the same gesture
    QCOMPARE(gesture.step(Qt::NoScrollPhase), Step::moved);
    QVERIFY(gesture.isActive());
    // Just over the 0.15 s limit. isActive() must turn false from the passing of time alone,
    // before another event arrives, and the next event then opens a new gesture.
    clock.advance(0.151);
    QVERIFY(!gesture.isActive());
    QCOMPARE(gesture.step(Qt::NoScrollPhase), Step::began);
    // A steady stream never ends, however long it lasts.
    for (int i = 0; i < 50; ++i) {
        // Fifty steps of 0.05 s make 2.5 s, far more than the quiet time, but no single gap
        // reaches 0.15 s.
        clock.advance(0.05);
        QCOMPARE(gesture.step(Qt::NoScrollPhase), Step::moved);
    }
}

void tst_WheelGesture::phasesAreTakenAsTheyCome()
{
    ManualAnimationClock clock;
    WheelGesture gesture(clock);
    QCOMPARE(gesture.step(Qt::ScrollBegin), Step::began);
    QCOMPARE(gesture.step(Qt::ScrollUpdate), Step::moved);
    QCOMPARE(gesture.step(Qt::ScrollEnd), Step::ended);
    QVERIFY(!gesture.isActive());
    // Momentum arriving after the fingers lifted is reported as its own step and does not begin a
    // new gesture. It is closed by an end of its own.
    QCOMPARE(gesture.step(Qt::ScrollMomentum), Step::momentum);
    QCOMPARE(gesture.step(Qt::ScrollEnd), Step::ended);
    // A begin right after an end is a new gesture, with no quiet between.
    QCOMPARE(gesture.step(Qt::ScrollBegin), Step::began);
    // An update whose begin never came begins the gesture itself.
    QCOMPARE(gesture.step(Qt::ScrollEnd), Step::ended);
    QCOMPARE(gesture.step(Qt::ScrollUpdate), Step::began);
}

void tst_WheelGesture::phasedGestureSurvivesARest()
{
    ManualAnimationClock clock;
    WheelGesture gesture(clock);
    QCOMPARE(gesture.step(Qt::ScrollBegin), Step::began);
    // Two seconds would end a phase-less gesture many times over. Once a begin phase was seen, the
    // clock must no longer count, and the gesture stays open until its end phase.
    clock.advance(2.0); // fingers resting on the pad
    QVERIFY(gesture.isActive());
    QCOMPARE(gesture.step(Qt::ScrollUpdate), Step::moved);
}

void tst_WheelGesture::scrollingDelta_data()
{
    QTest::addColumn<QPoint>("pixel");
    QTest::addColumn<QPoint>("angle");
    QTest::addColumn<QPointF>("delta");
    // Without pixel deltas the angle is halved: one notch of 120 becomes 60, with the sign kept.
    QTest::newRow("wheel notch down") << QPoint() << QPoint(0, -120) << QPointF(0, -60);
    QTest::newRow("horizontal notch") << QPoint() << QPoint(120, 0) << QPointF(60, 0);
    // Pixel deltas are taken as they are when present. Halving the angle would have given (28, -8)
    // instead of (7, -2).
    QTest::newRow("touchpad pixels win") << QPoint(7, -2) << QPoint(56, -16) << QPointF(7, -2);
}

void tst_WheelGesture::scrollingDelta()
{
    QFETCH(QPoint, pixel);
    QFETCH(QPoint, angle);
    QFETCH(QPointF, delta);
    const QWheelEvent event(
        QPointF(5, 5), QPointF(5, 5), pixel, angle, Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QCOMPARE(WheelGesture::scrollingDelta(event), delta);
}

QTEST_MAIN(tst_WheelGesture)
#include "tst_WheelGesture.moc"
