/*
 * Checks a colour-picking loupe against made-up screens whose pixel colours encode their own
 * coordinates, so a sampled colour tells exactly which pixel was read. The first tests ask
 * FrozenScreens directly for a colour or a square of pixels. The others send wheel events and
 * pointer moves to the loupe window and follow the results into its view, its position and the
 * Owner delegate. Owner records how sampling ended and supplies the handler called on moves.
 */
#include "MoreUI/ZeqColorSampler/ZeqColorSamplerDelegate.h"
#include "MoreUI/ZeqColorSampler/ZeqColorSamplerView.h"
#include "MoreUI/ZeqColorSampler/ZeqColorSamplerWindow.h"

#include <QTest>

using namespace MoreUI;

namespace {

// A screen whose every device pixel has its own colour: red = x, green = y.
FrozenScreens gridScreen(double ratio = 1, QRect geometry = QRect(0, 0, 200, 150))
{
    // The image is counted in device pixels: 200 x 150 points at ratio 2 make 400 x 300. Red holds
    // x modulo 256, so at that ratio colours repeat from x = 256 on, and the samples have to stay
    // below that.
    QImage image(geometry.size() * ratio, QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixelColor(x, y, QColor(x % 256, y % 256, 77));
    // Tells the image how many pixels make up one point. The loop above works on raw pixels and is
    // not affected by it.
    image.setDevicePixelRatio(ratio);
    return FrozenScreens({ { geometry, image } });
}

struct Owner : ZeqColorSamplerDelegate
{
    void finishSampling(std::optional<QColor> color) override { ends << color; }
    // Returns a reference to the member, so a test may assign the handler after the window was
    // built and still have it called.
    const LocationHandler &locationChangedBlock() const override { return location; }

    QList<std::optional<QColor>> ends;
    LocationHandler location;
};

// Sends one event per notch, with positive notches zooming in. A given angle replaces the usual
// 120, and at least one event is sent even for zero notches.
void wheel(QWidget &window, int notches, QPoint angle = {})
{
    const QPoint delta = angle.isNull() ? QPoint(0, notches > 0 ? 120 : -120) : angle;
    for (int i = 0; i < std::max(1, std::abs(notches)); ++i) {
        QWheelEvent event(QPointF(62, 62), QPointF(50, 50), QPoint(), delta, Qt::NoButton, Qt::NoModifier,
            Qt::NoScrollPhase, false);
        QApplication::sendEvent(&window, &event);
    }
}

} // namespace

class tst_ZeqColorSamplerLoupe : public QObject
{
    Q_OBJECT
private slots:
    void pickedPixelIsTheOneUnderTheHotSpot_data();
    void pickedPixelIsTheOneUnderTheHotSpot();
    void capturesAnOddSquareCentredOnThatPixel_data();
    void capturesAnOddSquareCentredOnThatPixel();
    void wheelChangesTheZoomWithinBounds();
    void reportsEveryMoveBeforeFollowing();
    void refusedGrabsEndTheLoupeForItsOwner();
};

void tst_ZeqColorSamplerLoupe::pickedPixelIsTheOneUnderTheHotSpot_data()
{
    QTest::addColumn<double>("ratio");
    QTest::addColumn<QPointF>("pointer");
    QTest::addColumn<QPoint>("pixel");
    QTest::newRow("whole point") << 1.0 << QPointF(10, 20) << QPoint(10, 20);
    QTest::newRow("fraction below half") << 1.0 << QPointF(10.2, 20.4) << QPoint(10, 20);
    // Positions are cut down, not rounded: 10.7 is still within pixel 10, and rounding would pick
    // its neighbour.
    QTest::newRow("fraction above half") << 1.0 << QPointF(10.7, 20.9) << QPoint(10, 20);
    // The ratio is applied before cutting: 10.7 x 2 is 21.4 and gives 21. Cutting first would give
    // 20.
    QTest::newRow("twice the pixels") << 2.0 << QPointF(10.7, 20.2) << QPoint(21, 40);
    QTest::newRow("twice, whole point") << 2.0 << QPointF(10, 20) << QPoint(20, 40);
    QTest::newRow("edge of the screen") << 1.0 << QPointF(199.9, 149.9) << QPoint(199, 149);
}

void tst_ZeqColorSamplerLoupe::pickedPixelIsTheOneUnderTheHotSpot()
{
    QFETCH(double, ratio);
    QFETCH(QPointF, pointer);
    QFETCH(QPoint, pixel);
    const FrozenScreens screens = gridScreen(ratio);
    QCOMPARE(screens.colorAt(pointer), std::optional(QColor(pixel.x(), pixel.y(), 77)));
}

void tst_ZeqColorSamplerLoupe::capturesAnOddSquareCentredOnThatPixel_data()
{
    QTest::addColumn<double>("zoom");
    QTest::addColumn<int>("count");
    // An odd count leaves one pixel in the exact middle. 19 pixels of size 7 span 133, a little
    // more than the loupe, so no gap remains at its border.
    QTest::newRow("at the start") << 7.0 << 19;
    QTest::newRow("least zoom") << 2.0 << 63;
    QTest::newRow("most zoom") << 24.0 << 7;
    QTest::newRow("even fill made odd") << 5.0 << 25;
    QTest::newRow("one pixel fills it") << 125.0 << 1;
}

void tst_ZeqColorSamplerLoupe::capturesAnOddSquareCentredOnThatPixel()
{
    QFETCH(double, zoom);
    QFETCH(int, count);
    QCOMPARE(ZeqColorSamplerWindow::capturedPixels(zoom), count);
    QVERIFY(count * zoom >= ZeqColorSamplerWindow::loupeSize);
    const FrozenScreens screens = gridScreen();
    const QImage part = screens.around(QPointF(100.6, 70.3), count);
    QCOMPARE(part.size(), QSize(count, count));
    // count / 2 is the middle index of an odd square, such as 9 of 19 with nine pixels on either
    // side. It must hold the pixel under the pointer.
    QCOMPARE(part.pixelColor(count / 2, count / 2), QColor(100, 70, 77));
    // Beyond the screen's edge the loupe shows nothing.
    const QImage corner = screens.around(QPointF(0.5, 0.5), count);
    QCOMPARE(corner.pixelColor(count / 2, count / 2), QColor(0, 0, 77));
    // With a single pixel the corner is the centre itself, which lies on the screen and is opaque,
    // so the check applies to larger squares only.
    if (count > 1)
        QCOMPARE(corner.pixelColor(0, 0).alpha(), 0);
    // A pointer off the screens gives a null image, not a transparent one of the usual size.
    QVERIFY(screens.around(QPointF(-5, 10), count).isNull());
}

void tst_ZeqColorSamplerLoupe::wheelChangesTheZoomWithinBounds()
{
    Owner owner;
    ZeqColorSamplerWindow window(gridScreen(), &owner);
    QCOMPARE(window.pixelZoom(), 7.0);
    // Each notch changes the zoom by 1, so six lead from 7 to 13. The view's zoom and the captured
    // image must follow, or the loupe would draw with a wrong pixel count.
    wheel(window, 6);
    QCOMPARE(window.pixelZoom(), 13.0);
    QCOMPARE(window.view()->pixelZoom(), 13.0);
    QCOMPARE(window.image().width(), ZeqColorSamplerWindow::capturedPixels(13));
    // 13 + 20 would be 33, but the zoom stops at 24. In the other direction 24 - 30 stops at 2.
    wheel(window, 20);
    QCOMPARE(window.pixelZoom(), 24.0);
    wheel(window, 1, QPoint(0, -1)); // a hundred-and-twentieth of a notch moves nothing
    QCOMPARE(window.pixelZoom(), 24.0);
    wheel(window, -30);
    QCOMPARE(window.pixelZoom(), 2.0);
    wheel(window, 1, QPoint(0, 1));
    QCOMPARE(window.pixelZoom(), 2.0);
    // Zooming must not end the sampling.
    QVERIFY(owner.ends.isEmpty());
}

void tst_ZeqColorSamplerLoupe::reportsEveryMoveBeforeFollowing()
{
    Owner owner;
    QList<QColor> reported;
    QList<QPoint> loupeAtReport;
    ZeqColorSamplerWindow window(gridScreen(), &owner);
    owner.location = [&](const QImage &image, const QColor &centre) {
        // A failed QCOMPARE returns from the lambda only, so the test itself goes on, though the
        // failure is recorded.
        QCOMPARE(image.pixelColor(image.width() / 2, image.height() / 2), centre);
        reported << centre;
        loupeAtReport << window.pos();
    };
    window.pointerMoved(QPointF(40.5, 30.5));
    window.pointerMoved(QPointF(90.2, 60.8));
    QCOMPARE(reported, (QList<QColor> { QColor(40, 30, 77), QColor(90, 60, 77) }));
    QCOMPARE(loupeAtReport.back(), QPoint(40 - 62, 30 - 62)); // still where the first move put it
    // The window is placed with its top left corner 62 to the left of and above the pixel, which
    // keeps that pixel under the loupe's middle.
    QCOMPARE(window.pos(), QPoint(90 - 62, 60 - 62));
    window.pointerMoved(QPointF(500, 500)); // off the screens: stays put, nothing reported
    QCOMPARE(reported.size(), 2);
    QCOMPARE(window.pos(), QPoint(90 - 62, 60 - 62));
    // At the starting zoom of 7 the image is 19 pixels wide, so (9, 9) is its centre. It must
    // still show the last valid position.
    QCOMPARE(window.view()->image().pixelColor(9, 9), QColor(90, 60, 77));
}

void tst_ZeqColorSamplerLoupe::refusedGrabsEndTheLoupeForItsOwner()
{
    // Offscreen windows cannot grab: the loupe steps back and leaves the
    // reporting to the sampler, which started it.
    Owner owner;
    ZeqColorSamplerWindow window(gridScreen(), &owner);
    QVERIFY(!window.begin(QPointF(50, 50)));
    QVERIFY(!window.isVisible());
    // After a refused start, Escape must not be reported as a cancelled sampling, so the owner's
    // list stays empty.
    QTest::keyClick(&window, Qt::Key_Escape);
    QVERIFY(owner.ends.isEmpty());
}

QTEST_MAIN(tst_ZeqColorSamplerLoupe)
#include "tst_ZeqColorSamplerLoupe.moc"
