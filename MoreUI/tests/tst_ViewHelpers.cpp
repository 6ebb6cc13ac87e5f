/*
 * Tests small helpers for colours, pictures, conditional changes and click overlays. The colour
 * and value helpers are compared directly with expected results. Picture lookup runs against a
 * temporary bundle and catalogue whose files differ in colour, so that a pixel tells which one was
 * used. The overlay test builds a real widget with a button in it and follows where a press ends
 * up.
 */
#include "MoreUI/Helpers/BundleImages.h"
#include "MoreUI/Helpers/DynamicColor.h"
#include "MoreUI/Helpers/HexColor.h"
#include "MoreUI/Helpers/ViewHelpers.h"

#include <QMouseEvent>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace MoreUI;

class tst_ViewHelpers : public QObject
{
    Q_OBJECT
private slots:
    void hexColours_data();
    void hexColours();
    void dynamicColourAndInversion();
    void bundleImagesFallBackToTheCatalogue();
    void modifiedIfCallsOnlyWhenTrue();
    void overlaySendsClicksToTheView();
};

void tst_ViewHelpers::hexColours_data()
{
    QTest::addColumn<bool>("rgba");
    QTest::addColumn<uint>("value");
    QTest::addColumn<QColor>("expected");
    QTest::newRow("white is white") << true << 0xFFFFFFFFu << QColor(255, 255, 255, 255);
    QTest::newRow("clear black") << true << 0x00000000u << QColor(0, 0, 0, 0);
    // Alpha is the lowest byte here, unlike Qt's own QRgb, which keeps it in the highest.
    QTest::newRow("rgba channels") << true << 0x11223344u << QColor(0x11, 0x22, 0x33, 0x44);
    QTest::newRow("rgb ignores the top byte") << false << 0xFF000080u << QColor(0, 0, 128);
    QTest::newRow("rgb red") << false << 0x00FF0000u << QColor(255, 0, 0);
}

void tst_ViewHelpers::hexColours()
{
    QFETCH(bool, rgba);
    QFETCH(uint, value);
    QFETCH(QColor, expected);
    const QColor made = rgba ? colorFromRgbaHex(value) : colorFromHex(value);
    QCOMPARE(made, expected);
    // A full channel must be exactly 1, which dividing by 256 instead of 255 would miss.
    if (value == 0xFFFFFFFFu)
        QCOMPARE(made.redF(), 1.0f);
    const QColor clickable = clickableAlpha();
    // The lowest alpha above zero in 8 bits: next to invisible, yet not fully transparent.
    QCOMPARE(clickable.alpha(), 1);
    QCOMPARE(clickable.red(), 1);
}

void tst_ViewHelpers::dynamicColourAndInversion()
{
    const DynamicColor color = DynamicColor::fromHex(0xFFFFFF, 0x202020);
    QCOMPARE(color.resolve(ColorScheme::light), QColor(255, 255, 255));
    QCOMPARE(color.resolve(ColorScheme::dark), QColor(32, 32, 32));
    // The top byte is dropped and the colour is opaque, so 0xFF000000 is plain black.
    QCOMPARE(DynamicColor::fromHex(0xFF000000, 0).light, QColor(0, 0, 0, 255));
    QCOMPARE(inverted(QColor(255, 255, 255)), QColor(0, 0, 0));
    const QColor halfRed = QColor::fromRgbF(1, 0, 0, 0.5);
    const QColor flipped = inverted(halfRed);
    QCOMPARE(flipped.redF(), 0.0f);
    QCOMPARE(flipped.greenF(), 1.0f);
    QCOMPARE(flipped.blueF(), 1.0f);
    // Inversion leaves alpha alone. QColor stores channels as integers, so 0.5 does not come back
    // exactly and needs a tolerance.
    QCOMPARE_LT(std::abs(flipped.alphaF() - 0.5f), 0.01f);
}

void tst_ViewHelpers::bundleImagesFallBackToTheCatalogue()
{
    QTemporaryDir root;
    QDir(root.path()).mkpath("bundle");
    QDir(root.path()).mkpath("catalogue");
    const QString bundle = root.filePath("bundle"), catalogue = root.filePath("catalogue");
    auto save = [](const QString &path, QColor c) {
        QImage image(4, 4, QImage::Format_ARGB32);
        image.fill(c);
        // A failed QVERIFY leaves just this lambda: the failure is recorded, but the test goes on
        // without the file.
        QVERIFY(image.save(path));
    };
    save(bundle + "/logo.png", Qt::red);
    save(catalogue + "/logo.png", Qt::blue);
    save(catalogue + "/badge.png", Qt::green);
    // The bundle does have a badge file, but one that cannot be decoded. The green result below
    // shows that the fallback covers unreadable pictures as well as absent ones.
    QFile notAnImage(bundle + "/badge.png");
    QVERIFY(notAnImage.open(QIODevice::WriteOnly));
    notAnImage.write("not an image");
    notAnImage.close();
    const BundleImages images(bundle, catalogue);
    // Both folders hold a logo; red means that the bundle comes first.
    QCOMPARE(images.packageResource("logo", "png").pixelColor(0, 0), QColor(Qt::red));
    QCOMPARE(images.packageResource("badge", "png").pixelColor(0, 0), QColor(Qt::green));
    QCOMPARE(images.packageResource("missing", "png").isNull(), true);
    QCOMPARE(images.named("badge").pixelColor(0, 0), QColor(Qt::green));
    // "../bundle/logo" would lead to an existing picture from either folder, so a null image shows
    // that the name itself is refused.
    for (const QString &bad :
        { QStringLiteral("../bundle/logo"), QStringLiteral("sub/logo"), QStringLiteral("..") })
        QVERIFY(images.packageResource(bad, "png").isNull());
    QVERIFY(images.packageResource("logo", "../png").isNull());
}

void tst_ViewHelpers::modifiedIfCallsOnlyWhenTrue()
{
    int calls = 0;
    auto twice = [&calls](int v) {
        ++calls;
        return v * 2;
    };
    QCOMPARE(modifiedIf(false, 21, twice), 21);
    // The counter tells "not called" apart from "called and its result thrown away".
    QCOMPARE(calls, 0);
    QCOMPARE(modifiedIf(true, 21, twice), 42);
    QCOMPARE(calls, 1);
}

void tst_ViewHelpers::overlaySendsClicksToTheView()
{
    struct View : QWidget
    {
        int presses = 0;
        void mousePressEvent(QMouseEvent *) override { ++presses; }
    } view;
    view.resize(100, 60);
    auto *inner = new QPushButton(&view);
    inner->setGeometry(10, 10, 40, 20);
    QSignalSpy innerPresses(inner, &QPushButton::pressed);
    view.show();
    // The point lies outside the inner button, which covers x 10 to 49 and y 10 to 29, and proves
    // that the view counts presses before the overlay exists.
    QTest::mouseClick(&view, Qt::LeftButton, {}, QPoint(90, 50));
    QCOMPARE(view.presses, 1);
    makeFullyIntaractableOverlay(&view);
    // QTest sends a click to the widget it is given, not to the child under the point, so the
    // receiver a real click would find is looked up first.
    QWidget *hit = view.childAt(QPoint(20, 20));
    QVERIFY(hit && hit != inner);
    QTest::mouseClick(hit, Qt::LeftButton, {}, QPoint(20, 20));
    QCOMPARE(view.presses, 2);
    QCOMPARE(innerPresses.size(), 0);
    view.resize(200, 100);
    // The overlay must follow the view's size, or clicks in the new area would miss it.
    QCOMPARE(hit->size(), QSize(200, 100));
}

QTEST_MAIN(tst_ViewHelpers)
#include "tst_ViewHelpers.moc"
