#include "Tavelune/LoFi/HeaderDragArea.h"
#include "Tavelune/LoFi/WindowDragBlocker.h"

#include <QScreen>
#include <QTest>

using namespace Tavelune;

namespace {

// A borderless window with a drag area over its top strip and a blocked
// group lying on the drag area's right half.
struct DragWindow
{
    QWidget window;
    HeaderDragArea *area = new HeaderDragArea(QStringLiteral("header"), &window);
    WindowDragBlocker *blocker = new WindowDragBlocker(&window);

    DragWindow()
    {
        window.setWindowFlag(Qt::FramelessWindowHint);
        window.setGeometry(200, 200, 240, 120);
        area->setGeometry(0, 0, 240, 28);
        blocker->setGeometry(120, 0, 120, 28);
        window.show();
    }

    void drag(QWidget *on, QPoint from, QPoint by, Qt::MouseButton button = Qt::LeftButton)
    {
        const QPoint start = on->mapToGlobal(from);
        QTest::mousePress(on, button, {}, from);
        for (int step = 1; step <= 3; ++step) {
            QMouseEvent move(
                QEvent::MouseMove, QPointF(from), QPointF(start + by * step / 3), Qt::NoButton, button, {});
            QCoreApplication::sendEvent(on, &move);
        }
        QTest::mouseRelease(on, button, {}, from);
    }
};

// Counts the paint events an object gets.
class PaintCounter final : public QObject
{
public:
    bool eventFilter(QObject *, QEvent *event) override
    {
        count += event->type() == QEvent::Paint;
        return false;
    }

    int count = 0;
};

} // namespace

// Offscreen there is no window manager to hand the move to: the area moves
// the window itself.
class tst_HeaderDragArea : public QObject
{
    Q_OBJECT
private slots:
    void dragMovesByThePointersTravel();
    void topStaysOnScreen();
    void otherButtonsAndBlockedGroupsDoNotMove();
    void aRepaintBelowPassesOverTheArea();
};

void tst_HeaderDragArea::dragMovesByThePointersTravel()
{
    DragWindow w;
    const QPoint before = w.window.frameGeometry().topLeft();
    w.drag(w.area, QPoint(40, 10), QPoint(30, 21));
    QVERIFY(!w.area->movedBySystem());
    QCOMPARE(w.window.frameGeometry().topLeft(), before + QPoint(30, 21));
}

void tst_HeaderDragArea::topStaysOnScreen()
{
    DragWindow w;
    const QRect available = w.window.screen()->availableGeometry();
    w.drag(w.area, QPoint(40, 10), QPoint(-10, -500));
    QCOMPARE(w.window.frameGeometry().top(), available.top());
    QCOMPARE(w.window.frameGeometry().left(), 190);
}

void tst_HeaderDragArea::otherButtonsAndBlockedGroupsDoNotMove()
{
    DragWindow w;
    const QPoint before = w.window.frameGeometry().topLeft();
    w.drag(w.area, QPoint(40, 10), QPoint(30, 20), Qt::RightButton);
    w.drag(w.blocker, QPoint(20, 10), QPoint(30, 20));
    QCOMPARE(w.window.frameGeometry().topLeft(), before);
}

// The area paints nothing: the window under it repaints without sending it a paint event.
void tst_HeaderDragArea::aRepaintBelowPassesOverTheArea()
{
    DragWindow w;
    QVERIFY(QTest::qWaitForWindowExposed(&w.window));
    PaintCounter area, window;
    w.area->installEventFilter(&area);
    w.window.installEventFilter(&window);
    w.window.repaint(0, 0, 240, 28);
    QCOMPARE(window.count, 1);
    QCOMPARE(area.count, 0);
}

QTEST_MAIN(tst_HeaderDragArea)
#include "tst_HeaderDragArea.moc"
