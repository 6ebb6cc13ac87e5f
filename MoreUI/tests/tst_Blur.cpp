/*
 * Checks blurred() by probing single pixels of small painted images instead of comparing with a
 * stored picture. A white and black edge shows how far and how evenly the blur spreads, at a small
 * and a large radius. A flat image and a red square on transparency show that colour and alpha
 * survive averaging.
 */
#include "MoreUI/Painting/Blur.h"

#include <QPainter>
#include <QTest>

using namespace MoreUI;

class tst_Blur : public QObject
{
    Q_OBJECT
private slots:
    void spreadsAnEdgeSymmetrically_data();
    void spreadsAnEdgeSymmetrically();
    void keepsFlatAreasAndTransparency();
};

namespace {

// White left half, black right half.
QImage edgeImage(int width)
{
    QImage image(width, 16, QImage::Format_ARGB32);
    image.fill(Qt::black);
    // The temporary painter ends with this statement, so nothing is still painting on the image
    // when it is returned.
    QPainter(&image).fillRect(0, 0, width / 2, 16, Qt::white);
    return image;
}

} // namespace

void tst_Blur::spreadsAnEdgeSymmetrically_data()
{
    QTest::addColumn<double>("radius");
    QTest::newRow("small, blurred directly") << 3.0;
    QTest::newRow("large, blurred downscaled") << 24.0;
}

void tst_Blur::spreadsAnEdgeSymmetrically()
{
    QFETCH(double, radius);
    const int width = 400;
    const QImage out = blurred(edgeImage(width), radius);
    QCOMPARE(out.size(), QSize(width, 16));
    QCOMPARE(out.format(), QImage::Format_ARGB32);
    const int mid = width / 2;
    // The edge lies between x 199 and 200. Radius 24 gives 12, so x 187 and 212 are read, each 12
    // pixels from the last pixel of its half.
    const int near = qRound(radius / 2);
    const int nearLeft = qGray(out.pixel(mid - 1 - near, 8));
    const int nearRight = qGray(out.pixel(mid + near, 8));
    // Grey on both sides of the edge, mirrored, and untouched far away.
    QVERIFY2(nearLeft < 250 && nearLeft > 128, qPrintable(QString::number(nearLeft)));
    QVERIFY2(nearRight > 5 && nearRight < 128, qPrintable(QString::number(nearRight)));
    // Mirrored pixels of a white and black edge add up to 255; the margin allows for rounding and
    // downscaling.
    QCOMPARE_LT(std::abs(nearLeft + nearRight - 255), 12);
    // At radius 24 this reads x 100 and, below, x 300, both well inside the image.
    QCOMPARE(qGray(out.pixel(mid - int(radius * 4) - 4, 8)), 255);
    QCOMPARE(qGray(out.pixel(mid + int(radius * 4) + 4, 8)), 0);
}

void tst_Blur::keepsFlatAreasAndTransparency()
{
    QImage flat(64, 64, QImage::Format_ARGB32_Premultiplied);
    flat.fill(QColor(10, 120, 200));
    const QImage out = blurred(flat, 5);
    for (const QPoint p : { QPoint(0, 0), QPoint(32, 32), QPoint(63, 63) })
        QCOMPARE(out.pixelColor(p), QColor(10, 120, 200));
    QImage clear(32, 32, QImage::Format_ARGB32_Premultiplied);
    clear.fill(Qt::transparent);
    QPainter(&clear).fillRect(12, 12, 8, 8, QColor(255, 0, 0));
    // The square starts at x 12, so this pixel was fully transparent before the blur.
    const QColor spread = blurred(clear, 4).pixelColor(10, 16);
    QVERIFY(spread.alpha() > 0 && spread.alpha() < 255);
    QCOMPARE(spread.red(), 255); // premultiplied averaging keeps the hue, not a darker red
    QCOMPARE(blurred(flat, 0), flat);
}

QTEST_MAIN(tst_Blur)
#include "tst_Blur.moc"
