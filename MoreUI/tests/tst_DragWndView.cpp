/*
 * Checks that a drag handle laid over a window moves the window by hand and takes the presses
 * meant for what lies under it. The first test sends a press, moves and a release straight to the
 * handle and follows the window's position and the movedByUser signal. The second clicks through
 * the window handle, so the topmost visible widget at the point gets the click.
 */
#include "MoreUI/Helpers/DragWndView.h"

#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QWindow>

using namespace MoreUI;

namespace {

void sendMouse(QWidget *to, QEvent::Type type, QPointF global, Qt::MouseButtons buttons)
{
    // A move names no button of its own; the ones held down travel in buttons.
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, to->mapFromGlobal(global), global, button, buttons, Qt::NoModifier);
    QCoreApplication::sendEvent(to, &event);
}

} // namespace

class tst_DragWndView : public QObject
{
    Q_OBJECT
private slots:
    void movesTheWindowByHandWithoutAWindowManager();
    void takesThePressesOfWhatLiesBeneath();
};

void tst_DragWndView::movesTheWindowByHandWithoutAWindowManager()
{
    QWidget window;
    window.setWindowFlag(Qt::FramelessWindowHint);
    window.setGeometry(100, 150, 200, 100);
    DragWndView *handle = dragWndWithClick(&window);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QCOMPARE(handle->geometry(), window.rect());
    QSignalSpy moved(handle, &DragWndView::movedByUser);
    const QRect available = window.screen()->availableGeometry();

    const QPointF grabbed = QPointF(window.frameGeometry().topLeft()) + QPointF(30, 20);
    sendMouse(handle, QEvent::MouseButtonPress, grabbed, Qt::LeftButton);
    QVERIFY(!handle->movedBySystem()); // the offscreen platform moves no windows
    sendMouse(handle, QEvent::MouseMove, grabbed + QPointF(50, 40), Qt::LeftButton);
    // The pointer's way since the press is added to the window's corner: (100 + 50, 150 + 40).
    QCOMPARE(window.frameGeometry().topLeft(), QPoint(150, 190));
    QCOMPARE(moved.size(), 1);
    // Dragged above the screen's top, the window's top stays on it.
    sendMouse(handle, QEvent::MouseMove, QPointF(grabbed.x(), available.top() - 300), Qt::LeftButton);
    QCOMPARE(window.frameGeometry().top(), available.top());
    // The x is the grabbed one again, so the window is back at its first left edge: each move
    // counts from the press, not from the move before.
    QCOMPARE(window.frameGeometry().left(), 100);
    QCOMPARE(moved.size(), 2);
    sendMouse(handle, QEvent::MouseButtonRelease, grabbed, Qt::NoButton);
    sendMouse(handle, QEvent::MouseMove, grabbed + QPointF(5, 5), Qt::NoButton); // released: no move
    QCOMPARE(moved.size(), 2);
}

void tst_DragWndView::takesThePressesOfWhatLiesBeneath()
{
    QWidget window;
    auto *button = new QPushButton(QStringLiteral("Go"), &window);
    button->setGeometry(10, 10, 80, 30);
    QSignalSpy clicked(button, &QPushButton::clicked);
    auto *test = new DragWndView(true, &window);
    // Covers the button, which spans (10, 10) to (90, 40), and lies above it as the later sibling.
    test->setGeometry(0, 0, 120, 60);
    window.resize(200, 100);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {}, QPoint(40, 20));
    QCOMPARE(clicked.size(), 0);
    QCOMPARE(test->grab().toImage().pixelColor(5, 5), QColor(Qt::green));
    test->hide();
    QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {}, QPoint(40, 20));
    QCOMPARE(clicked.size(), 1);
}

QTEST_MAIN(tst_DragWndView)
#include "tst_DragWndView.moc"
