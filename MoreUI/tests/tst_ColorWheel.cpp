/*
 * Tests the hue ring at three levels: the angle calculations in HueRing, the painting and dragging
 * of ColorWheel, and the layout of CirclePickerView. Hue runs counter-clockwise from red at three
 * o'clock, from 0 up to 1. The wheel writes the dragged hue into the Published colour it was
 * given, and the tests read the result back from there.
 */
#include "MoreUI/ColorPicker/CirclePickerView.h"
#include "MoreUI/ColorPicker/ColorWheel.h"
#include "MoreUI/ColorPicker/HueRing.h"
#include "MoreUI/ZeqColorSampler/ColorPipetteBtn.h"

#include <QTest>

using namespace MoreUI;

namespace {

// The centre is (100, 100). A band 20 wide covers radii 80 to 100, with its middle at radius 90.
const QRectF square(0, 0, 200, 200);

// Hues on the circle: 1.0 and 0 are the same red.
double hueDistance(double a, double b)
{
    // The shorter way round counts: 0.98 and 0.01 differ by 0.97 directly but by 0.03 across red.
    const double d = std::abs(a - b);
    return std::min(d, 1 - d);
}

// Compares the three colour channels one by one and ignores alpha.
bool near(const QColor &a, const QColor &b, int tolerance = 12)
{
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance
        && std::abs(a.blue() - b.blue()) <= tolerance;
}

} // namespace

class tst_ColorWheel : public QObject
{
    Q_OBJECT
private slots:
    void hueFromAngle_data();
    void hueFromAngle();
    void markerAndDragAgree_data();
    void markerAndDragAgree();
    void ringIsPaintedWithTheHues();
    void onlyTheBandStartsADrag();
    void ringFillsTheSmallerSideAndPipetteSitsInTheMiddle();
};

void tst_ColorWheel::hueFromAngle_data()
{
    QTest::addColumn<QPointF>("location");
    QTest::addColumn<double>("hue");
    QTest::newRow("three o'clock: red") << QPointF(190, 100) << 0.0;
    QTest::newRow("twelve o'clock") << QPointF(100, 10) << 0.25;
    QTest::newRow("nine o'clock") << QPointF(10, 100) << 0.5;
    QTest::newRow("six o'clock") << QPointF(100, 190) << 0.75;
    QTest::newRow("half past one") << QPointF(150, 50) << 0.125;
    // Half a pixel below the axis at radius 90 is about 0.0009 of a turn, so the hue wraps to
    // about 0.9991 instead of going negative.
    QTest::newRow("just below three o'clock") << QPointF(190, 100.5) << 1 - 0.5 / 90 / (2 * M_PI);
    // The centre has no direction, yet it must give a fixed hue; the drag test below relies on the
    // same value.
    QTest::newRow("the exact centre") << QPointF(100, 100) << 0.25;
    QTest::newRow("far outside the ring") << QPointF(1000, 100) << 0.0;
}

void tst_ColorWheel::hueFromAngle()
{
    QFETCH(QPointF, location);
    QFETCH(double, hue);
    QVERIFY2(hueDistance(HueRing::hueAt(location, square), hue) < 1e-4,
        qPrintable(QString::number(HueRing::hueAt(location, square))));
}

void tst_ColorWheel::markerAndDragAgree_data()
{
    QTest::addColumn<double>("hue");
    for (double hue : { 0.0, 0.1, 0.25, 0.4, 0.5, 0.66, 0.75, 0.9 })
        QTest::newRow(qPrintable(QString::number(hue))) << hue;
}

void tst_ColorWheel::markerAndDragAgree()
{
    QFETCH(double, hue);
    // The offset is relative to the centre. Turning it back into a hue must return the input, or
    // the marker would jump away from the point being dragged.
    const QPointF marker = square.center() + HueRing::markerOffset(hue, square, 20);
    QVERIFY(HueRing::onBand(marker, square, 20));
    QVERIFY(hueDistance(HueRing::hueAt(marker, square), hue) < 1e-5);
    // 1.0 and 0 are the same red at the same place.
    QVERIFY((HueRing::markerOffset(1.0, square, 20) - HueRing::markerOffset(0, square, 20)).manhattanLength()
        < 1e-9);
}

void tst_ColorWheel::ringIsPaintedWithTheHues()
{
    QCOMPARE(HueRing::hueStops().size(), 13);
    Vodoziriru::Published<QColor> color(nullptr, QColor::fromHsvF(0.5f, 0.2f, 0.3f)); // a dull cyan
    ColorWheel wheel(color, 20);
    wheel.resize(200, 200);
    const QImage picture = wheel.grab().toImage();
    const auto at = [&](double x, double y) { return picture.pixelColor(int(x), int(y)); };
    // Six pixels from the edge is on the band but outside its middle line, where the marker is
    // centred.
    QVERIFY(near(at(100, 6), QColor::fromHsvF(0.25f, 1, 1))); // twelve
    // The marker sits at nine o'clock for this colour and may cover the pixel, so either colour is
    // accepted.
    QVERIFY(
        near(at(6, 100), QColor::fromHsvF(0.5f, 1, 1)) || near(at(6, 100), color.get())); // marker at nine
    QVERIFY(near(at(100, 194), QColor::fromHsvF(0.75f, 1, 1))); // six
    QVERIFY(near(at(194, 100), QColor(255, 0, 0))); // three
    // 0.7071 is the sine and cosine of 45 degrees, which puts the point at (163, 36).
    QVERIFY(near(at(100 + 90 * 0.7071, 100 - 90 * 0.7071), QColor::fromHsvF(0.125f, 1, 1)));
    // The marker sits at the dull colour's hue, filled with the colour itself.
    QCOMPARE(wheel.markerCentre(), QPointF(10, 100));
    QVERIFY(near(at(10, 100), color.get(), 3));
}

void tst_ColorWheel::onlyTheBandStartsADrag()
{
    Vodoziriru::Published<QColor> color(nullptr, QColor(Qt::gray));
    ColorWheel wheel(color, 20);
    wheel.resize(200, 200);
    // A press in the hole starts no drag, so moving on to the band afterwards must leave the grey
    // untouched.
    QTest::mousePress(&wheel, Qt::LeftButton, {}, QPoint(100, 100)); // the hole
    QTest::mouseMove(&wheel, QPoint(195, 100));
    QTest::mouseRelease(&wheel, Qt::LeftButton, {}, QPoint(195, 100));
    QCOMPARE(color.get(), QColor(Qt::gray));
    QTest::mousePress(&wheel, Qt::LeftButton, {}, QPoint(100, 185)); // six o'clock on the band
    // The press alone sets the colour. Grey has no saturation, so the full saturation and value
    // come from the wheel.
    QCOMPARE(color.get(), QColor::fromHsvF(0.75f, 1, 1));
    QTest::mouseMove(&wheel, QPoint(100, 100)); // through the centre
    QCOMPARE(color.get(), QColor::fromHsvF(0.25f, 1, 1));
    QTest::mouseMove(&wheel, QPoint(300, 101)); // and beyond the ring
    // One pixel below the centre line and 200 to the right gives a hue of about 0.9992; a drag
    // keeps working outside the ring.
    QVERIFY(color.get().hsvHueF() > 0.99);
    QTest::mouseRelease(&wheel, Qt::LeftButton, {}, QPoint(300, 101));
    QTest::mouseMove(&wheel, QPoint(10, 100));
    // Nine o'clock would give 0.5 if the drag were still active after the release.
    QVERIFY(color.get().hsvHueF() > 0.99);
}

void tst_ColorWheel::ringFillsTheSmallerSideAndPipetteSitsInTheMiddle()
{
    Vodoziriru::Published<QColor> color(nullptr, QColor(Qt::red));
    CirclePickerView picker(color);
    picker.resize(300, 180);
    picker.show();
    // The smaller side, 180, sets the diameter, and the spare 120 pixels of width are split into
    // 60 on each side.
    QCOMPARE(picker.ring()->wheel()->geometry(), QRect(60, 0, 180, 180));
    QCOMPARE(picker.ring()->wheel()->strokeWidth(), 20.0);
    // The middle of the picker is (150, 90); half of 24 subtracted from each gives (138, 78).
    QCOMPARE(picker.pipette()->geometry(), QRect(138, 78, 24, 24));
}

QTEST_MAIN(tst_ColorWheel)
#include "tst_ColorWheel.moc"
