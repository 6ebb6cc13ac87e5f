/*
 * Checks when FramePacer asks for frames, how it counts time and how it picks its interval. Frames
 * run while three things hold together: something moves, the view is visible and animations are
 * switched on. A manual clock stands in for real time, so the counted seconds are exact; the
 * frames themselves still come from the event loop.
 */
#include "MoreUI/Backgrounds/FramePacer.h"
#include "MoreUI/Painting/AnimationSwitch.h"

#include <QSignalSpy>
#include <QTest>
#include <QWidget>

using namespace MoreUI;

class tst_FramePacer : public QObject
{
    Q_OBJECT
private slots:
    void framesRunOnlyWhileMovingShownAndSwitchedOn();
    void timeStandsStillWhileNoFramesRun();
    void framesFollowTheScreensRefresh();
};

void tst_FramePacer::framesRunOnlyWhileMovingShownAndSwitchedOn()
{
    QWidget window;
    // The pacer watches a child widget, so hiding the window or switching off its animations must
    // reach the view through its parent.
    auto *view = new QWidget(&window);
    ManualAnimationClock clock;
    FramePacer pacer(view, 30, clock);
    QSignalSpy frames(&pacer, &FramePacer::frameRequested);

    pacer.setMoving(true);
    QVERIFY(!pacer.isRunning()); // not shown yet
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QVERIFY(pacer.isRunning());
    // Requests arrive through the event loop, hence the wait.
    QTRY_VERIFY(frames.count() > 0);

    window.hide();
    QVERIFY(!pacer.isRunning());
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QVERIFY(pacer.isRunning());

    view->hide();
    QVERIFY(!pacer.isRunning());
    view->show();
    QVERIFY(pacer.isRunning());

    setAnimationsDisabled(&window);
    QVERIFY(!pacer.isRunning());
    setAnimationsDisabled(&window, false);
    QVERIFY(pacer.isRunning());

    pacer.setMoving(false);
    QVERIFY(!pacer.isRunning());
}

void tst_FramePacer::timeStandsStillWhileNoFramesRun()
{
    QWidget view;
    ManualAnimationClock clock;
    FramePacer pacer(&view, 30, clock);
    pacer.setMoving(true);
    clock.advance(5); // not shown: not counted
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    QCOMPARE(pacer.time(), 0.0);
    clock.advance(2);
    QCOMPARE(pacer.time(), 2.0);
    view.hide();
    // The 100 s spent hidden must not show up later: time goes on from 2.0, and the 0.5 s after
    // showing again makes it 2.5.
    clock.advance(100);
    QCOMPARE(pacer.time(), 2.0);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    clock.advance(0.5);
    QCOMPARE(pacer.time(), 2.5);
}

void tst_FramePacer::framesFollowTheScreensRefresh()
{
    // The offscreen screen refreshes 60 times a second.
    QWidget view;
    QCOMPARE(view.screen()->refreshRate(), 60.0);
    // The interval is a whole number of refreshes: 30 a second is every second one, 2 x 16.67 ms,
    // rounded to 33.
    QCOMPARE(FramePacer(&view, 30).frameInterval(), 33);
    QCOMPARE(FramePacer(&view, 60).frameInterval(), 17);
    // More than the screen can show is held to one frame per refresh.
    QCOMPARE(FramePacer(&view, 200).frameInterval(), 17);
    // Every third refresh (20 a second) comes nearer to 24 than every second one.
    QCOMPARE(FramePacer(&view, 24).frameInterval(), 50);
}

QTEST_MAIN(tst_FramePacer)
#include "tst_FramePacer.moc"
