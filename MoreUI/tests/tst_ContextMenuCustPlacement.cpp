/*
 * Checks the arithmetic that places a menu and its submenus on a screen, with plain rectangles and
 * no widgets. A root menu starts at the click and is pushed back from the right and bottom edges;
 * a submenu starts beside its row and may flip to the parent's other side. Each table row gives
 * the input and the expected top-left corner.
 */
#include "MoreUI/ContextMenu/ContextMenuCustPlacement.h"

#include <QTest>

using namespace MoreUI;

class tst_ContextMenuCustPlacement : public QObject
{
    Q_OBJECT
private slots:
    void root_data();
    void root();
    void submenu_data();
    void submenu();
};

namespace {

// The usable area runs from 0 to 1280 across and from 24 to 1024 down, the edges the results below
// are measured from.
const QRect screenArea(0, 24, 1280, 1000); // a panel bar of 24 at the top

} // namespace

void tst_ContextMenuCustPlacement::root_data()
{
    QTest::addColumn<QPoint>("click");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QPoint>("origin");
    const QSize menu(160, 200);
    QTest::newRow("room everywhere: at the click") << QPoint(400, 300) << menu << QPoint(400, 300);
    // 1230 + 160 would end at 1390, so the menu moves left until it touches the edge: 1280 - 160 =
    // 1120.
    QTest::newRow("50 left of the right edge") << QPoint(1230, 300) << menu << QPoint(1120, 300);
    QTest::newRow("near the bottom") << QPoint(400, 950) << menu << QPoint(400, 824);
    QTest::newRow("bottom-right corner") << QPoint(1275, 1020) << menu << QPoint(1120, 824);
    QTest::newRow("top-left corner stays") << QPoint(0, 24) << menu << QPoint(0, 24);
    // 1280 - 1400 = -120 would hide the left edge, so x is held at 0.
    QTest::newRow("wider than the screen keeps its left edge on it")
        << QPoint(600, 300) << QSize(1400, 200) << QPoint(0, 300);
    // 1024 - 1100 = -76 is kept, so the menu's top lies above the screen.
    QTest::newRow("taller than the screen: no test against the top")
        << QPoint(600, 300) << QSize(160, 1100) << QPoint(600, -76);
}

void tst_ContextMenuCustPlacement::root()
{
    QFETCH(QPoint, click);
    QFETCH(QSize, size);
    QFETCH(QPoint, origin);
    QCOMPARE(rootMenuOrigin(click, size, screenArea), origin);
    // Without a screen there is nothing to keep clear of, and the click comes back unchanged.
    QCOMPARE(rootMenuOrigin(click, size, std::nullopt), click);
}

void tst_ContextMenuCustPlacement::submenu_data()
{
    QTest::addColumn<QRect>("parent");
    QTest::addColumn<QRectF>("row");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QPoint>("origin");
    const QRectF secondRow(6, 27, 148, 20);
    const QSize menu(160, 120);
    // The parent's right edge is 560 and the submenu overlaps it by 12: 548. Its own top margin of
    // 6 is taken off the row's top, 300 + 27 - 6 = 321, so that the first rows line up.
    QTest::newRow("beside the row, first rows lined up")
        << QRect(400, 300, 160, 200) << secondRow << menu << QPoint(548, 321);
    // 1248 + 160 passes 1280, so the submenu goes left instead: 1100 + 6 - 160 = 946.
    QTest::newRow("right edge: flips to the left, 6 inside the parent")
        << QRect(1100, 300, 160, 200) << secondRow << menu << QPoint(946, 321);
    QTest::newRow("near the bottom: moves up")
        << QRect(400, 900, 160, 120) << secondRow << menu << QPoint(548, 904);
    QTest::newRow("bottom-right corner: flips and moves up")
        << QRect(1100, 900, 160, 120) << secondRow << menu << QPoint(946, 904);
    // Unlike the root menu, a submenu is held at the top edge: 1024 - 1200 = -176 becomes 24.
    QTest::newRow("taller than the screen: top on screen")
        << QRect(400, 300, 160, 200) << secondRow << QSize(160, 1200) << QPoint(548, 24);
    // To the right it would end at 1228 + 300 = 1528 and to the left start at 40 + 6 - 300 = -254,
    // which is then raised to 0.
    QTest::newRow("no room on either side: left edge on screen")
        << QRect(40, 300, 1200, 200) << QRectF(6, 27, 1188, 20) << QSize(300, 120) << QPoint(0, 321);
}

void tst_ContextMenuCustPlacement::submenu()
{
    QFETCH(QRect, parent);
    QFETCH(QRectF, row);
    QFETCH(QSize, size);
    QFETCH(QPoint, origin);
    QCOMPARE(submenuOrigin(parent, row, size, screenArea), origin);
}

QTEST_MAIN(tst_ContextMenuCustPlacement)
#include "tst_ContextMenuCustPlacement.moc"
