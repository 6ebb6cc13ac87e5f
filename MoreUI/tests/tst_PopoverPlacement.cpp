/*
 * Feeds placePopover() a table of anchors, bubble sizes and asked edges on a 1280 x 1024 area and
 * checks the frame, the arrow's edge and the arrow's centre it answers. The expected numbers hang
 * together: a frame is the bubble plus 10 for the arrow along the arrow's axis, and the arrow's
 * edge is the side that faces the anchor, so Qt::TopEdge means the popover hangs below it.
 */
#include "MoreUI/Popover/PopoverPlacement.h"

#include <QTest>

using namespace MoreUI;

class tst_PopoverPlacement : public QObject
{
    Q_OBJECT
private slots:
    void placement_data();
    void placement();
};

void tst_PopoverPlacement::placement_data()
{
    QTest::addColumn<QRect>("anchor");
    QTest::addColumn<QSize>("bubble");
    QTest::addColumn<std::optional<Qt::Edge>>("asked");
    QTest::addColumn<QRect>("frame");
    QTest::addColumn<int>("edge");
    QTest::addColumn<int>("arrow");
    const QSize bubble(200, 100);
    const std::optional<Qt::Edge> top = Qt::TopEdge, bottom = Qt::BottomEdge, left = Qt::LeftEdge;
    QTest::newRow("room below, centred")
        << QRect(600, 500, 80, 20) << bubble << top << QRect(540, 520, 200, 110) << int(Qt::TopEdge) << 100;
    QTest::newRow("bottom edge flips above") << QRect(600, 990, 80, 20) << bubble << top
                                             << QRect(540, 880, 200, 110) << int(Qt::BottomEdge) << 100;
    QTest::newRow("top edge flips below")
        << QRect(600, 0, 80, 20) << bubble << bottom << QRect(540, 20, 200, 110) << int(Qt::TopEdge) << 100;
    // The anchor's centre is 1265, so a centred frame would start at 1165; it is pushed back to
    // 1280 - 200 = 1080. The arrow would then sit at 1265 - 1080 = 185 and is held at 180, 20
    // short of the corner.
    QTest::newRow("right edge clamps, arrow stays on its straight part")
        << QRect(1250, 500, 30, 20) << bubble << top << QRect(1080, 520, 200, 110) << int(Qt::TopEdge) << 180;
    QTest::newRow("bottom-left corner flips and clamps")
        << QRect(0, 1000, 20, 24) << bubble << top << QRect(0, 890, 200, 110) << int(Qt::BottomEdge) << 20;
    QTest::newRow("right side flips to the left") << QRect(1260, 500, 20, 20) << bubble << left
                                                  << QRect(1050, 460, 210, 100) << int(Qt::RightEdge) << 50;
    QTest::newRow("top-right corner, arrow left, stays and clamps")
        << QRect(1000, 0, 20, 20) << bubble << left << QRect(1020, 0, 210, 100) << int(Qt::LeftEdge) << 20;
    // Below would end at 470 + 570 = 1040, past 1024, and above has 450 of the 570 needed, so the
    // popover turns to the other axis.
    QTest::newRow("fits neither above nor below: beside, right first")
        << QRect(600, 450, 80, 20) << QSize(200, 560) << bottom << QRect(680, 180, 210, 560)
        << int(Qt::LeftEdge) << 280;
    QTest::newRow("fits neither above nor below, nor right: left")
        << QRect(1100, 450, 80, 20) << QSize(200, 560) << bottom << QRect(890, 180, 210, 560)
        << int(Qt::RightEdge) << 280;
    // Centring gives 640 - 650 = -10, and the frame starts at 0 instead, its far end running off
    // the area. Downwards it is pulled up to 1024 - 1010 = 14, over the anchor.
    QTest::newRow("fits nowhere: asked side, clamped") << QRect(600, 500, 80, 20) << QSize(1300, 1000) << top
                                                       << QRect(0, 14, 1300, 1010) << int(Qt::TopEdge) << 640;
    QTest::newRow("no edge: below") << QRect(600, 500, 80, 20) << bubble << std::optional<Qt::Edge>()
                                    << QRect(540, 520, 200, 110) << int(Qt::TopEdge) << 100;
    QTest::newRow("no edge near the bottom: above")
        << QRect(600, 1000, 80, 20) << bubble << std::optional<Qt::Edge>() << QRect(540, 890, 200, 110)
        << int(Qt::BottomEdge) << 100;
}

void tst_PopoverPlacement::placement()
{
    QFETCH(QRect, anchor);
    QFETCH(QSize, bubble);
    QFETCH(std::optional<Qt::Edge>, asked);
    QFETCH(QRect, frame);
    QFETCH(int, edge);
    QFETCH(int, arrow);
    const PopoverPlacement placed = placePopover(anchor, bubble, asked, QRect(0, 0, 1280, 1024));
    QCOMPARE(placed.frame, frame);
    QCOMPARE(int(placed.arrowEdge), edge);
    QCOMPARE(placed.arrowCenter, arrow);
}

QTEST_MAIN(tst_PopoverPlacement)
#include "tst_PopoverPlacement.moc"
