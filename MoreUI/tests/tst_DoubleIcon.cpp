/*
 * Checks where a symbol with a badge at its bottom right corner puts its icon, its badge and the
 * hole cut round the badge. geometry runs rows of sizes, paddings and offsets through sizeHint and
 * the view's own geometry; holeRingsTheBadge then grabs a painted view and reads three pixels. The
 * rectangles are measured from the top left of the view.
 */
#include "MoreUI/Controls/DoubleIcon.h"

#include <QTest>

using namespace MoreUI;

class tst_DoubleIcon : public QObject
{
    Q_OBJECT
private slots:
    void geometry_data();
    void geometry();
    void holeRingsTheBadge();
};

void tst_DoubleIcon::geometry_data()
{
    QTest::addColumn<double>("subSize");
    QTest::addColumn<double>("padding");
    QTest::addColumn<QPointF>("offset");
    QTest::addColumn<QSize>("hint");
    QTest::addColumn<QRectF>("icon");
    QTest::addColumn<QRectF>("hole");
    QTest::addColumn<QRectF>("badge");
    // The main symbol is 40 points in every row.
    QTest::newRow("padded badge at the corner")
        << 10.0 << 10.0 << QPointF() << QSize(40, 40) << QRectF(0, 0, 40, 40) << QRectF(20, 20, 20, 20)
        << QRectF(25, 25, 10, 10);
    // The hole's side is badge plus padding and it ends at the icon's corner: 10 + 0 starts at 40
    // - 10 = 30, where the row above, with 10 + 10, starts at 20.
    QTest::newRow("no padding: the hole is the badge")
        << 10.0 << 0.0 << QPointF() << QSize(40, 40) << QRectF(0, 0, 40, 40) << QRectF(30, 30, 10, 10)
        << QRectF(30, 30, 10, 10);
    QTest::newRow("offset moves badge and hole together")
        << 10.0 << 10.0 << QPointF(4, -6) << QSize(40, 40) << QRectF(0, 0, 40, 40) << QRectF(24, 14, 20, 20)
        << QRectF(29, 19, 10, 10);
    // The hole, 50 + 10 = 60, outgrows the icon, so the hint follows it and the icon moves to 60 -
    // 40 = 20 to keep the corners together.
    QTest::newRow("badge larger than the icon")
        << 50.0 << 10.0 << QPointF() << QSize(60, 60) << QRectF(20, 20, 40, 40) << QRectF(0, 0, 60, 60)
        << QRectF(5, 5, 50, 50);
}

void tst_DoubleIcon::geometry()
{
    QFETCH(double, subSize);
    QFETCH(double, padding);
    QFETCH(QPointF, offset);
    QFETCH(QSize, hint);
    QFETCH(QRectF, icon);
    QFETCH(QRectF, hole);
    QFETCH(QRectF, badge);
    DoubleIcon view(QStringLiteral("bell"), std::nullopt, 40, QStringLiteral("checkmark"), std::nullopt, subSize,
        offset.x(), offset.y(), padding);
    QCOMPARE(view.sizeHint(), hint);
    const DoubleIcon::Geometry g = view.geometry(hint);
    QCOMPARE(g.icon, icon);
    QCOMPARE(g.hole, hole);
    QCOMPARE(g.badge, badge);
    // A larger view centres the stack.
    QCOMPARE(view.geometry(QSizeF(hint) + QSizeF(20, 10)).icon, icon.translated(10, 5));
}

void tst_DoubleIcon::holeRingsTheBadge()
{
    // Two filled discs: the main one of radius 15 round (20, 20), the badge's
    // of radius 3.75 round (30, 30) inside a hole of radius 10.
    DoubleIcon view(QStringLiteral("circle.fill"), QColor(Qt::red), 40, QStringLiteral("circle.fill"),
        QColor(Qt::blue), 10, 0, 0, 10);
    // A known background lets the ring be told from both discs.
    QPalette palette = view.palette();
    palette.setColor(QPalette::Window, Qt::white);
    view.setPalette(palette);
    view.resize(40, 40);
    const QImage image = view.grab().toImage();
    QCOMPARE(image.pixelColor(14, 14), QColor(Qt::red)); // main disc, away from the hole
    // (24, 30) is 6 from the badge's centre, between its radius of 3.75 and the hole's 10, and
    // about 10.8 from the main disc's centre, inside its 15.
    QCOMPARE(image.pixelColor(24, 30), QColor(Qt::white)); // main disc, inside the ring
    QCOMPARE(image.pixelColor(30, 30), QColor(Qt::blue)); // the badge
}

QTEST_MAIN(tst_DoubleIcon)
#include "tst_DoubleIcon.moc"
