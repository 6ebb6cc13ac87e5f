#include "Tavelune/LoFi/HeaderDragArea.h"

#include <QProcess>
#include <QTest>

using namespace Tavelune;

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

// Under a window manager a real press on the header's drag area hands the
// move to the window manager, and the window follows the pointer.
class tst_HeaderDragMove : public QObject
{
    Q_OBJECT
private slots:
    void theWindowMovesByItsHeader();
};

void tst_HeaderDragMove::theWindowMovesByItsHeader()
{
    QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
    QWidget window;
    window.setWindowFlag(Qt::FramelessWindowHint);
    window.setGeometry(200, 200, 240, 120);
    auto *area = new HeaderDragArea(QStringLiteral("header"), &window);
    area->setGeometry(0, 0, 240, 28);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QTRY_COMPARE(window.frameGeometry().topLeft(), QPoint(200, 200));
    const QPoint start = window.mapToGlobal(QPoint(40, 12));

    QVERIFY(xdotool(QStringList { QStringLiteral("mousemove") } + at(start)));
    QVERIFY(xdotool({ QStringLiteral("mousedown"), QStringLiteral("1") }));
    for (int step = 1; step <= 4; ++step)
        QVERIFY(xdotool(QStringList { QStringLiteral("mousemove") } + at(start + QPoint(30, 20) * step)));
    QVERIFY(xdotool({ QStringLiteral("mouseup"), QStringLiteral("1") }));
    QTRY_COMPARE(window.frameGeometry().topLeft(), QPoint(320, 280));
}

QTEST_MAIN(tst_HeaderDragMove)
#include "tst_HeaderDragMove.moc"
