#include "MoreUI/Backgrounds/BlurredLayer.h"

#include <QPainter>
#include <QTest>

using namespace MoreUI;

class tst_BlurredLayer : public QObject
{
    Q_OBJECT
private slots:
    void aFlatLayerStaysFlat();
    void aHeavyBlurIsStretchedBackInPlace_data();
    void aHeavyBlurIsStretchedBackInPlace();
};

namespace {

QImage drawn(BlurredLayer &layer, const QSize &size)
{
    QImage view(size, QImage::Format_ARGB32_Premultiplied);
    view.fill(Qt::red);
    QPainter painter(&view);
    layer.finish(painter, QRectF(QPointF(0, 0), size));
    return view;
}

} // namespace

void tst_BlurredLayer::aFlatLayerStaysFlat()
{
    BlurredLayer layer;
    const QColor ground(12, 140, 150);
    layer.begin(QSizeF(400, 300), 1, 60, ground);
    QCOMPARE_LT(layer.scale(), 0.2); // painted small
    const QImage view = drawn(layer, QSize(400, 300));
    for (const QPoint p : { QPoint(0, 0), QPoint(399, 299), QPoint(200, 150), QPoint(17, 283) })
        QCOMPARE(view.pixelColor(p), ground); // and opaque: nothing of the red under it
}

void tst_BlurredLayer::aHeavyBlurIsStretchedBackInPlace_data()
{
    QTest::addColumn<double>("radius");
    QTest::newRow("small copy") << 40.0;
    QTest::newRow("full size") << 4.0;
}

void tst_BlurredLayer::aHeavyBlurIsStretchedBackInPlace()
{
    // The left half white over black: blurred, the edge stays on the centre
    // line, so the row is symmetric about it and rises from right to left.
    QFETCH(double, radius);
    BlurredLayer layer;
    QImage &image = layer.begin(QSizeF(400, 300), 1, radius, Qt::black);
    {
        QPainter painter(&image);
        painter.scale(layer.scale(), layer.scale());
        painter.fillRect(QRectF(0, 0, 200, 300), Qt::white);
    }
    const QImage view = drawn(layer, QSize(400, 300));
    int previous = 256;
    for (int x = 0; x < 200; ++x) {
        const int left = qRed(view.pixel(x, 150));
        const int right = qRed(view.pixel(399 - x, 150));
        QVERIFY2(std::abs(left + right - 255) <= 3,
            qPrintable(QStringLiteral("x %1: %2 + %3").arg(x).arg(left).arg(right)));
        QCOMPARE_LE(left, previous);
        previous = left;
    }
    QCOMPARE_GT(qRed(view.pixel(200 - 2 * int(radius), 150)), 230); // blurred by about the radius
    QCOMPARE_LT(qRed(view.pixel(199, 150)), 160);
}

QTEST_MAIN(tst_BlurredLayer)
#include "tst_BlurredLayer.moc"
