#include "Tavelune/Settings/tests/ProjectsTableRig.h"

#include <QApplication>
#include <QTimer>

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

#undef Status

using namespace Tavelune;
using namespace StatsFixtures;

namespace {

Display *display()
{
    return qGuiApp->nativeInterface<QNativeInterface::QX11Application>()->display();
}

void movePointer(const QPoint &to)
{
    XTestFakeMotionEvent(display(), -1, to.x(), to.y(), CurrentTime);
    XFlush(display());
}

void leftButton(bool down)
{
    XTestFakeButtonEvent(display(), 1, down ? True : False, CurrentTime);
    XFlush(display());
}

} // namespace

// A real drag through the X server: the pointer presses on the first row,
// moves down (the drag loop runs from there on) and lets go over the archived
// row, which puts the project last among the active ones.
class tst_ProjectsTableDrag : public QObject
{
    Q_OBJECT
private slots:
    void aDragReordersARow();
};

void tst_ProjectsTableDrag::aDragReordersARow()
{
    QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
    ProjectsTableRig rig(fourProjects());
    rig.window.move(100, 100);
    QVERIFY(QTest::qWaitForWindowExposed(&rig.window));
    // The window manager has placed and activated the window.
    QTRY_VERIFY(rig.window.isActiveWindow());
    ProjectsTableView &view = rig.view();
    const auto rowCentre = [&view, &rig](int row) {
        return view.viewport()->mapToGlobal(view.visualRect(rig.table.tableModel().index(row)).center());
    };
    // The window manager may still move the window after it became active (on
    // a busy machine its last move arrives late): the row is aimed at again
    // until the pointer rests over it.
    QPoint start;
    QTRY_VERIFY([&] {
        start = rowCentre(0);
        movePointer(start);
        return QCursor::pos() == start && QApplication::widgetAt(start) == view.viewport();
    }());
    // Over the middle of the archived row: a drop on it, retargeted above it.
    const QPoint end = rowCentre(3);
    leftButton(true);
    QTRY_COMPARE(rig.table.selectedId(), std::optional(uuid(1)));
    // The drag loop blocks this function: the rest of the gesture comes from
    // timers, each step after the one before has been handled.
    int step = 0;
    QTimer steps;
    steps.setInterval(30);
    connect(&steps, &QTimer::timeout, &steps, [&] {
        ++step;
        if (step <= 8) {
            movePointer(start + (end - start) * step / 8);
        } else {
            leftButton(false);
            steps.stop();
        }
    });
    steps.start();
    QTRY_VERIFY_WITH_TIMEOUT(!steps.isActive(), 10000);
    QTRY_COMPARE(rig.projects.projectIds(), (QList { uuid(2), uuid(3), uuid(1), uuid(4) }));
    QCOMPARE(rig.rowIds(), rig.projects.projectIds());
    QCOMPARE(rig.table.selectedId(), std::optional(uuid(1)));
    QVERIFY(!view.dropLineRow());
}

QTEST_MAIN(tst_ProjectsTableDrag)
#include "tst_ProjectsTableDrag.moc"
