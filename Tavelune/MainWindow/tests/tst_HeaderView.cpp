/*
 * Tests the focus/break switch, the hover fill of a segment and the header row, mostly by
 * comparing rectangles. Widgets are not shown; events are sent to them directly, and animations
 * move only when the test advances a manual clock, so intermediate positions can be checked
 * exactly. The model is the meeting point: clicks must write to it, and changes to it must show in
 * the header.
 */
#include "PanelTestKit.h"

#include "Tavelune/MainWindow/BtnInterface.h"
#include "Tavelune/MainWindow/FocusBreakSwitcher.h"
#include "Tavelune/MainWindow/HeaderView.h"
#include "Tavelune/MainWindow/PomodoroIndicators.h"
#include "Tavelune/LoFi/HeaderDragArea.h"
#include "Tavelune/LoFi/LoFiHeaderControls.h"

#include <QSignalSpy>

using namespace PanelTest;

class tst_HeaderView : public QObject
{
    Q_OBJECT
private slots:
    void switcherWritesTheModeAndSlidesTheHighlight();
    void segmentHoverFill();
    void headerRowFollowsTheModel();
};

void tst_HeaderView::switcherWritesTheModeAndSlidesTheHighlight()
{
    Rig rig;
    MainViewModel &vm = rig.makeViewModel();
    MoreUI::ManualAnimationClock animation;
    FocusBreakSwitcher switcher(vm);
    // Replaces the running clock before the first click, so the slide stands still until advance()
    // is called.
    switcher.setAnimationClock(animation);
    switcher.resize(switcher.sizeHint());
    // Read after the resize, since the segments get their places from the switch's size.
    const QRectF focusRect = switcher.focusSegment().geometry();
    const QRectF breakRect = switcher.breakSegment().geometry();
    QCOMPARE(switcher.highlightRect(), focusRect);

    // Starts listening only now, so signals from the set-up are not counted. Three clicks follow;
    // the check at the end accepts more than three signals.
    QSignalSpy writes(&vm, &MainViewModel::objectWillChange);
    QTest::mouseClick(&switcher.breakSegment(), Qt::LeftButton);
    QCOMPARE(vm.breakModeEnabled(), true);
    // A small step that must land inside the slide, strictly between both ends; the later step of
    // 1 goes past its end.
    animation.advance(0.03);
    const QRectF moving = switcher.highlightRect();
    QVERIFY(moving.left() > focusRect.left() && moving.left() < breakRect.left());
    animation.advance(1);
    QCOMPARE(switcher.highlightRect(), breakRect);

    // A click on the chosen segment must not toggle back. The highlight is read without advancing
    // the clock, so no new slide may have begun either.
    QTest::mouseClick(&switcher.breakSegment(), Qt::LeftButton);
    QCOMPARE(vm.breakModeEnabled(), true);
    QCOMPARE(switcher.highlightRect(), breakRect);
    QTest::mouseClick(&switcher.focusSegment(), Qt::LeftButton);
    QCOMPARE(vm.breakModeEnabled(), false);
    QVERIFY(writes.size() >= 3);
}

void tst_HeaderView::segmentHoverFill()
{
    MoreUI::ManualAnimationClock animation;
    BtnInterface segment(QStringLiteral("key_focus"));
    segment.setAnimationClock(animation);
    segment.resize(segment.sizeHint());
    // Sent by hand, so the test does not depend on where the real pointer is. hovering() changes
    // at once, the fill only as the clock advances.
    QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), QPointF(2, 2));
    QCoreApplication::sendEvent(&segment, &enter);
    QVERIFY(segment.hovering());
    animation.advance(1);
    QCOMPARE(segment.hoverAmount(), 1.0);
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(&segment, &leave);
    QVERIFY(!segment.hovering());
    animation.advance(1);
    QCOMPARE(segment.hoverAmount(), 0.0);
}

void tst_HeaderView::headerRowFollowsTheModel()
{
    Rig rig;
    MainViewModel &vm = rig.makeViewModel();
    HeaderView header(vm);
    // 392 - 25 - 130 = 237, so the row covers columns 25 to 261 and leaves 130 free on the right;
    // the point tested against the mask below, x = 332, lies there.
    QCOMPARE(header.rowRect(), QRect(25, 0, 392 - 25 - 130, 28));
    QCOMPARE(header.dragArea().label(), QStringLiteral("header"));
    QCOMPARE(header.dragArea().geometry(), header.rowRect());
    QVERIFY(header.indicators().pomodoros() == vm.pomodorosWork());
    QCOMPARE(header.indicators().geometry().right(), header.rowRect().right());
    QVERIFY(!header.mask().contains(QPoint(392 - 60, 10))); // the menu button's corner stays free

    // With twelve dots the right edge has to stay put, so the indicators grow to the left.
    vm.pomodorosWork = PomodoroIndicators::makePomodoros(12, 3, true);
    QCOMPARE(header.indicators().pomodoros().size(), size_t(12));
    QCOMPARE(header.indicators().geometry().right(), header.rowRect().right());

    // The header was never shown, so isVisible() would be false either way; isHidden() tells
    // whether the controls themselves were hidden.
    QVERIFY(!header.playerControls().isHidden());
    vm.hideHeaderPlayerControls = true;
    QVERIFY(header.playerControls().isHidden());
    // The dots take no clicks: a press there lands on the drag area below.
    QCOMPARE(header.childAt(header.indicators().geometry().center()), &header.dragArea());
}

QTEST_MAIN(tst_HeaderView)
#include "tst_HeaderView.moc"
