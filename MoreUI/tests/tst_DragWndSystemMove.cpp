#include "MoreUI/Helpers/DragWndView.h"

#include <QProcess>
#include <QSignalSpy>
#include <QTest>

using namespace MoreUI;

namespace {

bool xdotool(const QStringList &arguments)
{
    return QProcess::execute(QStringLiteral("xdotool"), arguments) == 0;
}

QStringList at(QPoint point)
{
    return { QString::number(point.x()), QString::number(point.y()) };
}

} // namespace

// Under a window manager a real press (XTest) on the handle is handed to the
// window manager's move; the window follows the drag whether the window
// manager takes the pointer up or leaves the drag to the handle.
class tst_DragWndSystemMove : public QObject
{
    Q_OBJECT
private slots:
    void aRealDragMovesTheWindow();
};

void tst_DragWndSystemMove::aRealDragMovesTheWindow()
{
    QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
    QWidget window;
    window.setWindowFlag(Qt::FramelessWindowHint);
    window.setGeometry(200, 200, 240, 120);
    DragWndView *handle = dragWndWithClick(&window);
    QSignalSpy moved(handle, &DragWndView::movedByUser);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QTRY_COMPARE(window.frameGeometry().topLeft(), QPoint(200, 200));
    const QPoint start = window.mapToGlobal(QPoint(40, 30));

    QVERIFY(xdotool(QStringList { QStringLiteral("mousemove") } + at(start)));
    QVERIFY(xdotool({ QStringLiteral("mousedown"), QStringLiteral("1") }));
    QTRY_VERIFY(handle->movedBySystem());
    for (int step = 1; step <= 4; ++step)
        QVERIFY(xdotool(QStringList { QStringLiteral("mousemove") } + at(start + QPoint(30, 20) * step)));
    QVERIFY(xdotool({ QStringLiteral("mouseup"), QStringLiteral("1") }));
    QTRY_COMPARE(window.frameGeometry().topLeft(), QPoint(320, 280));
    QVERIFY(!moved.isEmpty());
}

QTEST_MAIN(tst_DragWndSystemMove)
#include "tst_DragWndSystemMove.moc"
