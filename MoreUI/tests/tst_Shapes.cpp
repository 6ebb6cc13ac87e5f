/*
 * Checks the outlines of a star and of a rectangle with four separate corner radii, without
 * painting them. The star tests read the path's elements one by one and compare them with polar
 * coordinates around the centre. The rectangle tests mostly ask whether chosen points lie inside,
 * which holds however the arcs are built.
 */
#include "MoreUI/Controls/RoundedRectangle1.h"
#include "MoreUI/Controls/Star.h"

#include <QTest>

#include <cmath>

using namespace MoreUI;

class tst_Shapes : public QObject
{
    Q_OBJECT
private slots:
    void starVertices_data();
    void starVertices();
    void starCounts_data();
    void starCounts();
    void roundedRectangleCorners_data();
    void roundedRectangleCorners();
    void roundedRectangleRadiiAreNotClamped();
};

void tst_Shapes::starVertices_data()
{
    QTest::addColumn<QRectF>("rect");
    QTest::addColumn<double>("ratio");
    QTest::addColumn<QPointF>("centre");
    QTest::addColumn<double>("innerRadius");
    QTest::newRow("default in a square") << QRectF(0, 0, 100, 100) << 0.42 << QPointF(50, 50) << 21.0;
    // The shorter side, 100, gives an outer radius of 50 and an inner one of 50 * 0.42 = 21; the
    // spare width only moves the centre to x = 100.
    QTest::newRow("wide: sized by the shorter side, centred")
        << QRectF(0, 0, 200, 100) << 0.42 << QPointF(100, 50) << 21.0;
    QTest::newRow("ratio 1: a regular polygon") << QRectF(0, 0, 100, 100) << 1.0 << QPointF(50, 50) << 50.0;
}

void tst_Shapes::starVertices()
{
    QFETCH(QRectF, rect);
    QFETCH(double, ratio);
    QFETCH(QPointF, centre);
    QFETCH(double, innerRadius);
    const QPainterPath path = Star { 5, ratio }.path(rect);
    QCOMPARE(path.elementCount(), 11); // ten corners and the line closing them
    QCOMPARE(QPointF(path.elementAt(0)), centre - QPointF(0, 50)); // a tip straight above
    for (int i = 0; i < 10; ++i) {
        const QPointF v = QPointF(path.elementAt(i)) - centre;
        // Even elements are tips at radius 50, odd ones the notches between them.
        QVERIFY2(qAbs(std::hypot(v.x(), v.y()) - (i % 2 ? innerRadius : 50)) < 1e-9, qPrintable(QString::number(i)));
        const double expected = i * M_PI / 5 - M_PI / 2; // clockwise on screen
        // atan2 stays within -pi to pi while expected grows past it. For i = 9 expected is 1.3 pi
        // and atan2 gives -0.7 pi; remainder folds that full turn to 0.
        QVERIFY(qAbs(std::remainder(std::atan2(v.y(), v.x()) - expected, 2 * M_PI)) < 1e-9);
    }
}

void tst_Shapes::starCounts_data()
{
    QTest::addColumn<int>("points");
    QTest::addColumn<int>("elements");
    QTest::newRow("none") << 0 << 0;
    QTest::newRow("negative gives an empty path") << -3 << 0;
    // Three tips and three notches, plus the closing line.
    QTest::newRow("three") << 3 << 7;
    QTest::newRow("huge is clamped") << 50'000'000 << 2 * Star::maxPoints + 1;
}

void tst_Shapes::starCounts()
{
    QFETCH(int, points);
    QFETCH(int, elements);
    QCOMPARE(Star { points }.path(QRectF(0, 0, 100, 100)).elementCount(), elements);
}

void tst_Shapes::roundedRectangleCorners_data()
{
    QTest::addColumn<QPointF>("point");
    QTest::addColumn<bool>("inside");
    // Radii 10 top-leading, 20 bottom-leading, 30 bottom-trailing, 40
    // top-trailing on a 200 x 100 rectangle.
    QTest::newRow("centre") << QPointF(100, 50) << true;
    QTest::newRow("middle of the top edge") << QPointF(100, 1) << true;
    // The arc's centre is (10, 10), about 11.3 away and so beyond the radius of 10. The next
    // point, (6, 6), is about 5.7 away and stays inside.
    QTest::newRow("cut top-leading corner") << QPointF(2, 2) << false;
    QTest::newRow("kept near top-leading") << QPointF(6, 6) << true;
    // Measured from the arc's centre at (160, 40) this is about 49.5, past the radius of 40; (180,
    // 15) is about 32 away.
    QTest::newRow("cut top-trailing corner") << QPointF(195, 5) << false;
    QTest::newRow("kept near top-trailing") << QPointF(180, 15) << true;
    QTest::newRow("cut bottom-trailing corner") << QPointF(195, 95) << false;
    QTest::newRow("kept near bottom-trailing") << QPointF(185, 85) << true;
    // About 21.2 from the centre at (20, 80), just past the radius of 20, while (8, 92) is about
    // 17 away. Mixing up two radii would move one of these points to the other side.
    QTest::newRow("cut bottom-leading corner") << QPointF(5, 95) << false;
    QTest::newRow("kept near bottom-leading") << QPointF(8, 92) << true;
}

void tst_Shapes::roundedRectangleCorners()
{
    QFETCH(QPointF, point);
    QFETCH(bool, inside);
    const QPainterPath path = RoundedRectangle1 { 10, 20, 30, 40 }.path(QRectF(0, 0, 200, 100));
    QCOMPARE(path.contains(point), inside);
    // Rounding only cuts corners, so the bounds stay those of the rectangle.
    QCOMPARE(path.boundingRect(), QRectF(0, 0, 200, 100));
    // No radii: the plain rectangle, corners included.
    const QPainterPath plain = RoundedRectangle1 {}.path(QRectF(0, 0, 200, 100));
    QVERIFY(plain.contains(QPointF(0.5, 0.5)) && plain.contains(QPointF(199.5, 99.5)));
    QCOMPARE(plain.boundingRect(), QRectF(0, 0, 200, 100));
}

void tst_Shapes::roundedRectangleRadiiAreNotClamped()
{
    // Radii of 40 on a side of 50: the top edge starts 40 in, not 25.
    const QPainterPath path = RoundedRectangle1 { 40, 40, 40, 40 }.path(QRectF(0, 0, 100, 50));
    QCOMPARE(QPointF(path.elementAt(0)), QPointF(40, 0));
    // The top edge ends one radius before the right side, at 100 - 40.
    QCOMPARE(QPointF(path.elementAt(1)), QPointF(60, 0));
}

QTEST_MAIN(tst_Shapes)
#include "tst_Shapes.moc"
