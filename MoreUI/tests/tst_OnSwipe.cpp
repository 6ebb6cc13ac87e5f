/*
 * Drives a swipe detector with hand-made wheel events and a clock that moves only when told to, so
 * gesture boundaries are tested without real waiting. Each Fixture puts the detector on the right
 * half of a window, sends events through the window's native handle and collects the reported
 * swipes. The first tests cover where one gesture ends and the next begins, by time or by scroll
 * phase. The last one builds SwipeEvent directly and checks how a delta and modifier keys are
 * read.
 */
#include "MoreUI/Helpers/OnSwipe.h"

#include <QApplication>
#include <QTest>
#include <QWidget>
#include <QWindow>

using namespace MoreUI;

using Direction = SwipeEvent::SwipeDirection;
using Compass = SwipeEvent::Compass;
using Modifier = SwipeEvent::Modifier;

namespace {

QWheelEvent wheel(QPoint at, QPoint pixelDelta, Qt::ScrollPhase phase = Qt::NoScrollPhase,
    Qt::KeyboardModifiers modifiers = Qt::NoModifier, QPoint angleDelta = {})
{
    return QWheelEvent(at, at, pixelDelta, angleDelta, Qt::NoButton, modifiers, phase, false);
}

// A 200 x 100 window whose right half carries the detector.
struct Fixture
{
    // Declared before the window, so it is destroyed after the window and the detector attached to
    // the view, which was given this clock.
    ManualAnimationClock clock;
    QWidget window;
    QWidget *view = new QWidget(&window);
    std::vector<SwipeEvent> swipes;

    Fixture()
    {
        window.resize(200, 100);
        view->setGeometry(100, 0, 100, 100);
        new OnSwipe(
            view, [this](const SwipeEvent &swipe) { swipes.push_back(swipe); }, clock);
        // windowHandle(), which send() needs, exists only once the window has been shown.
        window.show();
    }

    // Through the window, as the platform delivers it.
    void send(QWheelEvent event) { QApplication::sendEvent(window.windowHandle(), &event); }
    // The point (150, 50) is the middle of the view, which spans x 100 to 200 and y 0 to 100.
    void sendOver(QPoint delta, Qt::ScrollPhase phase = Qt::NoScrollPhase)
    {
        send(wheel(QPoint(150, 50), delta, phase));
    }
};

} // namespace

class tst_OnSwipe : public QObject
{
    Q_OBJECT
private slots:
    void phaseLessGesturesAreCutByTime();
    void phasedGesturesAreCutByTheirPhases();
    void startsThatAreNotReportedStillRestartTheQuietTime();
    void aHiddenViewSeesNothing();
    void headings_data();
    void headings();
};

// For events without a phase, the quiet time runs from the latest event. Ten events 0.1 s apart
// last a full second and still belong to one gesture, and only the 0.61 s pause after them lets
// the next event count as a new one.
void tst_OnSwipe::phaseLessGesturesAreCutByTime()
{
    Fixture f;
    f.sendOver({ 30, 0 }); // as soon as the view exists: too early
    QVERIFY(f.swipes.empty());
    f.clock.advance(1.0);
    f.sendOver({ 30, 0 });
    QCOMPARE(f.swipes.size(), size_t(1));
    QCOMPARE(f.swipes[0].scrollingDeltaX, 30.0);
    QCOMPARE(f.swipes[0].mouseLocation, QPointF(150, 50));
    // The rest of the burst belongs to the same gesture.
    for (int i = 0; i < 10; ++i) {
        f.clock.advance(0.1);
        f.sendOver({ 30, 0 });
    }
    f.clock.advance(0.61); // quiet: the next event begins a new gesture
    f.sendOver({ -30, 0 });
    QCOMPARE(f.swipes.size(), size_t(2));
    QCOMPARE(f.swipes[1].direction(), Direction::right);
}

void tst_OnSwipe::phasedGesturesAreCutByTheirPhases()
{
    Fixture f;
    f.clock.advance(1.0);
    f.sendOver({ 0, 40 }, Qt::ScrollBegin);
    f.clock.advance(2.0); // a long rest inside one phased gesture
    f.sendOver({ 0, 40 }, Qt::ScrollUpdate);
    f.sendOver({}, Qt::ScrollEnd);
    // Neither the update after a 2 s rest nor the momentum following the end may add a second
    // swipe.
    f.sendOver({ 0, 40 }, Qt::ScrollMomentum);
    QCOMPARE(f.swipes.size(), size_t(1));
    QCOMPARE(f.swipes[0].phase, Qt::ScrollBegin);
    QCOMPARE(f.swipes[0].direction(), Direction::up);
    // The quiet time runs from the previous gesture's start.
    f.clock.advance(0.4);
    // This begin comes only 0.4 s after the last event but 2.4 s after the previous begin, so it
    // is reported. Measuring from the last event, as for phase-less scrolling, would lose it.
    f.sendOver({ 0, 40 }, Qt::ScrollBegin);
    QCOMPARE(f.swipes.size(), size_t(2));
    // An update after the end, with no begin of its own, is no swipe.
    f.sendOver({}, Qt::ScrollEnd);
    f.clock.advance(1.0);
    f.sendOver({ 0, 40 }, Qt::ScrollUpdate);
    QCOMPARE(f.swipes.size(), size_t(2));
}

// The starts come at 1.0, 1.5, 2.2, 2.7 and 3.31 s. Those at 1.5 and 2.7 follow another start by
// only 0.5 s. The one at 2.2 has waited 0.7 s, long enough, but is too small to be a swipe. Only
// the last, 0.61 s after its predecessor, is reported, which shows that rejected starts count too.
void tst_OnSwipe::startsThatAreNotReportedStillRestartTheQuietTime()
{
    Fixture f;
    f.clock.advance(1.0);
    f.send(wheel(QPoint(50, 50), { 30, 0 }, Qt::ScrollBegin)); // beside the view
    f.clock.advance(0.5);
    f.sendOver({ 30, 0 }, Qt::ScrollBegin); // over it, but only 0.5 s later
    f.clock.advance(0.7);
    f.send(wheel(QPoint(150, 50), {}, Qt::ScrollBegin, Qt::NoModifier, { 1, -1 })); // half a pixel each way
    QVERIFY(f.swipes.empty());
    f.clock.advance(0.5);
    f.sendOver({ 30, 0 }, Qt::ScrollBegin);
    QVERIFY(f.swipes.empty());
    f.clock.advance(0.61);
    f.sendOver({ 30, 0 }, Qt::ScrollBegin);
    QCOMPARE(f.swipes.size(), size_t(1));
}

void tst_OnSwipe::aHiddenViewSeesNothing()
{
    Fixture f;
    f.clock.advance(1.0);
    f.view->hide();
    // The clock stands still between this start and the next, so if the hidden one restarted the
    // quiet time, the second would be refused.
    f.sendOver({ 30, 0 }, Qt::ScrollBegin);
    f.view->show();
    f.sendOver({ 30, 0 }, Qt::ScrollBegin); // the hidden start did not count against it
    QCOMPARE(f.swipes.size(), size_t(1));
}

// Direction and compass read the same delta differently: a positive x is a swipe to the left but
// points east, while a positive y is both up and north. In the diagonal rows the larger horizontal
// part decides the direction. The rows with two keys fix their precedence: shift before control,
// control before option, option before command.
void tst_OnSwipe::headings_data()
{
    QTest::addColumn<QPoint>("delta");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<Direction>("direction");
    QTest::addColumn<Compass>("compass");
    QTest::addColumn<Modifier>("modifier");
    const int shift = Qt::ShiftModifier;
    const int control = Qt::ControlModifier;
    const int alt = Qt::AltModifier;
    const int meta = Qt::MetaModifier;
    QTest::newRow("east") << QPoint(3, 0) << 0 << Direction::left << Compass::east << Modifier::none;
    QTest::newRow("west") << QPoint(-3, 0) << shift << Direction::right << Compass::west << Modifier::shift;
    QTest::newRow("south-east") << QPoint(2, -1) << (shift | meta) << Direction::left << Compass::southEast
                                << Modifier::shift;
    // Ctrl is the command key and Meta the control key, as for key events.
    QTest::newRow("north-east") << QPoint(2, 1) << (meta | alt) << Direction::left << Compass::northEast
                                << Modifier::control;
    QTest::newRow("north-west") << QPoint(-2, 1) << (control | alt) << Direction::right << Compass::northWest
                                << Modifier::option;
    QTest::newRow("south-west") << QPoint(-2, -1) << meta << Direction::right << Compass::southWest
                                << Modifier::control;
    QTest::newRow("ctrl") << QPoint(-2, -1) << control << Direction::right << Compass::southWest
                          << Modifier::command;
    QTest::newRow("north") << QPoint(0, 4) << 0 << Direction::up << Compass::north << Modifier::none;
    QTest::newRow("south") << QPoint(0, -4) << 0 << Direction::down << Compass::south << Modifier::none;
    QTest::newRow("still") << QPoint(0, 0) << 0 << Direction::none << Compass::none << Modifier::none;
}

void tst_OnSwipe::headings()
{
    QFETCH(QPoint, delta);
    QFETCH(int, modifiers);
    // No window or detector is involved, so the position can stay at the origin.
    const SwipeEvent swipe(wheel({}, delta, Qt::ScrollBegin, Qt::KeyboardModifiers(modifiers)));
    QTEST(swipe.direction(), "direction");
    QTEST(swipe.compass(), "compass");
    QTEST(swipe.modifier(), "modifier");
}

QTEST_MAIN(tst_OnSwipe)
#include "tst_OnSwipe.moc"
