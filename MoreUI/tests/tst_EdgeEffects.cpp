/*
 * Checks a blur strip along one edge of a widget, and a vignette over a whole widget, mostly by
 * reading pixels. The view is rendered into a transparent image, and a striped background turns
 * the amount of blur into a number: the more the stripes are smeared, the smaller the contrast
 * along a row. Arguments the effects refuse yield a label in place of the effect widget, so the
 * tests tell the cases apart by the returned type. Mouse clicks are also sent through the strip to
 * a button beneath it.
 */
#include "MoreUI/Helpers/ProgressiveBlur.h"
#include "MoreUI/Helpers/TopGradientBlurView.h"
#include "MoreUI/Helpers/VignetteView.h"

#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

using namespace MoreUI;

namespace {

// Vertical stripes, two pixels black and two white.
class Stripes final : public QWidget
{
protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), Qt::white);
        // The pattern repeats every 4 pixels: columns 0 and 1 are black, 2 and 3 stay white from
        // the fill above.
        for (int x = 0; x < width(); x += 4)
            painter.fillRect(x, 0, 2, height(), Qt::black);
    }
};

QImage rendered(QWidget *view)
{
    QImage image(view->size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    // Passing DrawChildren alone leaves out the window background, so pixels nobody paints keep
    // alpha 0. The vignette test depends on this when it reads alpha values.
    view->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

// How far apart the neighbouring stripes look along a row: 255 sharp, 0 smeared.
int contrast(const QImage &image, int y)
{
    int lowest = 255;
    int highest = 0;
    // Eight columns cover two full periods of the stripes, so a sharp row is sure to contain both
    // black and white and gives 255 - 0 = 255.
    for (int x = 100; x < 108; ++x) {
        lowest = std::min(lowest, qGray(image.pixel(x, y)));
        highest = std::max(highest, qGray(image.pixel(x, y)));
    }
    return highest - lowest;
}

} // namespace

class tst_EdgeEffects : public QObject
{
    Q_OBJECT
private slots:
    void maskFrames_data();
    void maskFrames();
    void blurIsStrongestAtTheEdge();
    void onlyEdgesAreAccepted();
    void clicksPassThroughTheStrip();
    void vignette_data();
    void vignette();
};

void tst_EdgeEffects::maskFrames_data()
{
    QTest::addColumn<int>("edge");
    QTest::addColumn<QRectF>("frame");
    QTest::newRow("top") << int(Qt::AlignTop) << QRectF(0, 0, 300, 40);
    // In a 300 x 200 view a strip of 40 at the bottom starts at 200 - 40 = 160. The trailing one
    // starts at 300 - 40 = 260.
    QTest::newRow("bottom") << int(Qt::AlignBottom) << QRectF(0, 160, 300, 40);
    QTest::newRow("leading") << int(Qt::AlignLeft) << QRectF(0, 0, 40, 200);
    QTest::newRow("trailing") << int(Qt::AlignRight) << QRectF(260, 0, 40, 200);
}

void tst_EdgeEffects::maskFrames()
{
    QFETCH(int, edge);
    QTEST(TopGradientBlurView::layoutMask(Qt::Alignment(edge), 40, QSizeF(300, 200)).frame, "frame");
}

void tst_EdgeEffects::blurIsStrongestAtTheEdge()
{
    Stripes view;
    view.resize(300, 200);
    progressiveBlur(&view, Qt::AlignTop, 40, GausianMaterial::m4_headerView);
    view.show();
    const QImage image = rendered(&view);
    // Row 2 lies close to the edge and row 34 near the inner end of the 40 pixel strip, so the
    // pair shows that the blur fades inwards.
    QVERIFY2(contrast(image, 2) < 80, qPrintable(QString::number(contrast(image, 2))));
    QVERIFY(contrast(image, 2) < contrast(image, 34));
    QCOMPARE(contrast(image, 100), 255); // below the strip, untouched
    view.resize(300, 300); // the strip follows the size
    QCOMPARE(view.findChild<TopGradientBlurView *>()->geometry(), QRect(0, 0, 300, 40));

    Stripes coloured;
    coloured.resize(300, 200);
    progressiveBlur(&coloured, Qt::AlignRight, 40, GausianMaterial::m4_headerView, QColor(Qt::red));
    coloured.show();
    const QImage tinted = rendered(&coloured);
    // The right-hand strip covers columns 260 to 299. Column 298 is near its strong end, while
    // column 200, compared next, lies outside it.
    QVERIFY(qRed(tinted.pixel(298, 100)) > 200 && qGreen(tinted.pixel(298, 100)) < 80); // red at the edge
    QCOMPARE(tinted.pixelColor(200, 100), image.pixelColor(200, 100));
}

void tst_EdgeEffects::onlyEdgesAreAccepted()
{
    // The refused values are one without any edge, two corners and a pair of opposite edges. Each
    // must give a label and leave no strip in the view.
    for (const Qt::Alignment wrong : { Qt::Alignment(Qt::AlignCenter), Qt::AlignTop | Qt::AlignLeft,
             Qt::AlignBottom | Qt::AlignRight, Qt::AlignLeft | Qt::AlignRight }) {
        QWidget view;
        view.resize(300, 200);
        QVERIFY(qobject_cast<QLabel *>(progressiveBlur(&view, wrong, 40, GausianMaterial::m1_hudWindow)));
        QVERIFY(!view.findChild<TopGradientBlurView *>());
    }
    // A centring flag beside a single edge does no harm, since it names no second edge.
    QWidget view;
    QVERIFY(qobject_cast<TopGradientBlurView *>(
        progressiveBlur(&view, Qt::AlignTop | Qt::AlignHCenter, 40, GausianMaterial::m1_hudWindow)));
}

void tst_EdgeEffects::clicksPassThroughTheStrip()
{
    for (const std::optional<QColor> &color : { std::optional<QColor>(), std::optional<QColor>(Qt::blue) }) {
        QWidget view;
        view.resize(300, 200);
        auto *button = new QPushButton(QStringLiteral("Go"), &view);
        // The button spans x 10 to 90 and y 5 to 30, so the click at (40, 15) hits it and also
        // lies under the 40 pixel strip.
        button->setGeometry(10, 5, 80, 25);
        progressiveBlur(&view, Qt::AlignTop, 40, GausianMaterial::m1_hudWindow, color);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        QSignalSpy clicked(button, &QPushButton::clicked);
        // The click goes to the window handle so that Qt looks up the widget under the point. Sent
        // straight to the button, it would bypass the strip and prove nothing.
        QTest::mouseClick(view.windowHandle(), Qt::LeftButton, {}, QPoint(40, 15));
        QCOMPARE(clicked.size(), 1);
    }
}

void tst_EdgeEffects::vignette_data()
{
    QTest::addColumn<double>("strength");
    QTest::addColumn<double>("radius");
    QTest::addColumn<bool>("drawn");
    QTest::addColumn<int>("cornerAlpha"); // 180 from the centre of 300 x 200: 0.6 of the end radius
    // The corner is 0.6 of the way at radius 1, so at radius 0.8 it is 0.6 / 0.8 = 0.75 of the
    // way. Times strength 0.5 and 255 that makes about 96.
    QTest::newRow("half, 0.8") << 0.5 << 0.8 << true << 96;
    QTest::newRow("full at the end radius") << 1.0 << 1.0 << true << 153;
    QTest::newRow("none") << 0.0 << 0.8 << true << 0;
    QTest::newRow("strength too high") << 1.5 << 0.8 << false << 0;
    QTest::newRow("radius too large") << 0.5 << 2.0 << false << 0;
    QTest::newRow("radius too small") << 0.5 << 0.4 << false << 0;
}

void tst_EdgeEffects::vignette()
{
    QFETCH(double, strength);
    QFETCH(double, radius);
    QFETCH(bool, drawn);
    QWidget view;
    view.resize(300, 200);
    // The namespace must be spelled out, because inside this slot the bare name would find the
    // slot itself.
    QWidget *layer = MoreUI::vignette(&view, strength, radius);
    QCOMPARE(bool(qobject_cast<VignetteView *>(layer)), drawn);
    QCOMPARE(bool(qobject_cast<QLabel *>(layer)), !drawn);
    if (!drawn) {
        QCOMPARE(qobject_cast<QLabel *>(layer)->palette().color(QPalette::WindowText), QColor(Qt::red));
        return;
    }
    view.show();
    const QImage image = rendered(&view);
    QCOMPARE(qAlpha(image.pixel(150, 100)), 0);
    QFETCH(int, cornerAlpha);
    // A few steps of tolerance absorb the rounding in the gradient and the premultiplied pixels.
    QVERIFY2(std::abs(qAlpha(image.pixel(0, 0)) - cornerAlpha) <= 4,
        qPrintable(QString::number(qAlpha(image.pixel(0, 0)))));
}

QTEST_MAIN(tst_EdgeEffects)
#include "tst_EdgeEffects.moc"
