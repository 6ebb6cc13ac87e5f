/*
 * Checks where a window of a given size is placed within a screen's available area. Most of the
 * work is a table for originIn(), which computes a point without needing a window or a screen, or
 * returns nothing for an area that has no room. A last test applies the same rule to a shown
 * window through setPosition() and measures the result from the window's frame.
 */
#include "MoreUI/Helpers/WindowPosition.h"

#include <QScreen>
#include <QTest>
#include <QWidget>

using namespace MoreUI;

using Vertical = WindowPosition::Vertical;
using Horizontal = WindowPosition::Horizontal;

class tst_WindowPosition : public QObject
{
    Q_OBJECT
private slots:
    void origins_data();
    void origins();
    void movesARealWindowAndKeepsItsSize();
};

void tst_WindowPosition::origins_data()
{
    QTest::addColumn<QRect>("available");
    QTest::addColumn<WindowPosition>("position");
    QTest::addColumn<std::optional<QPoint>>("origin");
    // A 1920 x 1080 screen with a 32-pixel panel at the top; the window is 200 x 100.
    const QRect main(0, 32, 1920, 1048);
    QTest::newRow("top left") << main << WindowPosition { Vertical::top(), Horizontal::left, 16 }
                              << std::optional(QPoint(16, 48));
    // The offset adds to the padding from the top: 16 + 20 is 36 below the area's top at 32, so y
    // is 68. On the right the window's width and the padding are both taken off, giving x = 1704.
    QTest::newRow("top, offset down by 20")
        << main << WindowPosition { Vertical::top(20), Horizontal::right, 16 }
        << std::optional(QPoint(1920 - 200 - 16, 32 + 36));
    // (1920 - 200) / 2 is 860 and (1048 - 100) / 2 is 474, to which the area's top of 32 is added.
    // The padding of 90 appears in neither.
    QTest::newRow("centre ignores the padding")
        << main << WindowPosition { Vertical::center(), Horizontal::center, 90 }
        << std::optional(QPoint(860, 32 + 474));
    // A negative offset moves the window up, so 474 becomes 464.
    QTest::newRow("centre, offset") << main << WindowPosition { Vertical::center(-10), Horizontal::center, 0 }
                                    << std::optional(QPoint(860, 32 + 464));
    QTest::newRow("bottom right") << main << WindowPosition { Vertical::bottom(), Horizontal::right, 8 }
                                  << std::optional(QPoint(1712, 1080 - 100 - 8));
    // A second screen to the left of and below the first.
    const QRect second(-1280, 1080, 1280, 1024);
    // Positions count from the area's own corner, which may be negative: -1280 + 16 is -1264. The
    // bottom edge is 1080 + 1024 = 2104, less 100 for the window and 16 for the padding.
    QTest::newRow("second screen, bottom left")
        << second << WindowPosition { Vertical::bottom(), Horizontal::left, 16 }
        << std::optional(QPoint(-1264, 2104 - 116));
    // Padding counts per direction: it moves the top edge to 1096 but leaves the centred x at
    // (1280 - 200) / 2 = 540 from the left.
    QTest::newRow("second screen, top centre")
        << second << WindowPosition { Vertical::top(), Horizontal::center, 16 }
        << std::optional(QPoint(-1280 + 540, 1096));
    // A window larger than the area is not pushed back inside: 150 - 200 - 16 is -66 and 80 - 100
    // - 16 is -36.
    QTest::newRow("no clamping") << QRect(0, 0, 150, 80)
                                 << WindowPosition { Vertical::bottom(), Horizontal::right, 16 }
                                 << std::optional(QPoint(-66, -36));
    // QRect built from these two corners has a negative width and height, for which no origin is
    // given.
    QTest::newRow("inverted area") << QRect(QPoint(100, 100), QPoint(0, 0))
                                   << WindowPosition { Vertical::top(), Horizontal::left, 16 }
                                   << std::optional<QPoint>();
    // One zero side is enough to get no origin, even with a height of 600.
    QTest::newRow("empty area") << QRect(0, 0, 0, 600)
                                << WindowPosition { Vertical::top(), Horizontal::left, 16 }
                                << std::optional<QPoint>();
}

void tst_WindowPosition::origins()
{
    QFETCH(QRect, available);
    QFETCH(WindowPosition, position);
    QTEST(position.originIn(available, QSize(200, 100)), "origin");
}

void tst_WindowPosition::movesARealWindowAndKeepsItsSize()
{
    QWidget window;
    window.resize(200, 100);
    window.show();
    QScreen *screen = window.screen();
    QVERIFY(screen);
    const QRect available = screen->availableGeometry();
    // No padding is passed, so the default applies, which the expected point below takes to be 16.
    setPosition(&window, Vertical::bottom(), Horizontal::right);
    // QRect::bottomRight() lies one pixel inside the true edge, so (1, 1) is added on both sides.
    // The frame is measured, not the client area, so window decorations must stay inside the
    // padding too.
    QCOMPARE(window.frameGeometry().bottomRight() + QPoint(1, 1),
        available.bottomRight() + QPoint(1, 1) - QPoint(16, 16));
    QCOMPARE(window.size(), QSize(200, 100));
}

QTEST_MAIN(tst_WindowPosition)
#include "tst_WindowPosition.moc"
