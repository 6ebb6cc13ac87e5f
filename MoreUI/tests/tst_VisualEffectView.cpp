/*
 * Checks what translucent material views paint by grabbing them into images and comparing single
 * pixels with the value expected from materialTint(). Three backdrops are covered: no compositor,
 * where the tint must come out opaque; the parent's own painting, blurred under the tint; and a
 * glass panel clipped to a shape. Striped supplies a backdrop with known black and white halves,
 * so the expected mixture can be worked out by hand. One test compares pictures taken before and
 * after a window loses activation, so its first grabs must come while the window is active.
 */
#include "MoreUI/Backgrounds/Compositor.h"
#include "MoreUI/Backgrounds/GlassPanel.h"
#include "MoreUI/Backgrounds/VisualEffectView.h"

#include <QPainter>
#include <QTest>

using namespace MoreUI;

class tst_VisualEffectView : public QObject
{
    Q_OBJECT
private slots:
    void namedMaterials_data();
    void namedMaterials();
    void behindWindowWithoutCompositorPaintsTheOpaqueTint();
    void withinWindowBlursTheParentsPaintingOnly();
    void onlyTheWindowBackgroundFollowsTheActiveState();
    void glassPanelConfinesTheFallbackMaterialToItsShape();
};

namespace {

// A parent painting black and white halves.
struct Striped : QWidget
{
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        // White goes over the whole widget first, then black over the left half. At a width of 200
        // the edge lies at x = 100, with pixel 100 the first white one.
        p.fillRect(rect(), Qt::white);
        p.fillRect(0, 0, width() / 2, height(), Qt::black);
    }
};

} // namespace

void tst_VisualEffectView::namedMaterials_data()
{
    QTest::addColumn<int>("named");
    QTest::addColumn<int>("raw");
    // The right-hand numbers are written out as literals instead of being taken from Material, so
    // a renumbered enumerator or a changed mapping fails here.
    QTest::newRow("hud") << int(GausianMaterial::m1_hudWindow) << 13;
    QTest::newRow("menu") << int(GausianMaterial::m2_menu) << 5;
    QTest::newRow("selection") << int(GausianMaterial::m3_selection) << 4;
    QTest::newRow("header") << int(GausianMaterial::m4_headerView) << 10;
    QTest::newRow("sidebar") << int(GausianMaterial::m5_sidebar) << 7;
    QTest::newRow("tooltip") << int(GausianMaterial::m6_tooltip) << 17;
    QTest::newRow("m7 is full-screen UI") << int(GausianMaterial::m7) << 15;
}

void tst_VisualEffectView::namedMaterials()
{
    QFETCH(int, named);
    QFETCH(int, raw);
    QCOMPARE(int(materialOf(GausianMaterial(named))), raw);
}

void tst_VisualEffectView::behindWindowWithoutCompositorPaintsTheOpaqueTint()
{
    QVERIFY(!compositorAvailable()); // offscreen
    VisualEffectView view(BlendingMode::behindWindow, GausianMaterial::m6_tooltip);
    // The scheme is fixed before the first grab because the tint depends on it. The expected
    // colour below asks for the same dark variant.
    setColorScheme(&view, ColorScheme::dark);
    view.resize(40, 40);
    QColor expected = materialTint(Material::toolTip, ColorScheme::dark);
    // With nothing blurred behind the window, the tint's own alpha has no backdrop to mix with.
    // The view is expected to paint the same red, green and blue at full opacity.
    expected.setAlpha(255);
    QCOMPARE(view.grab().toImage().pixelColor(20, 20), expected);
    // Changing the material on a living view must change both the getter and the next painting, so
    // the second grab has to show the sidebar tint and not the tooltip's.
    view.setMaterial(GausianMaterial::m5_sidebar);
    QCOMPARE(view.material(), Material::sidebar);
    QColor sidebar = materialTint(Material::sidebar, ColorScheme::dark);
    sidebar.setAlpha(255);
    QCOMPARE(view.grab().toImage().pixelColor(20, 20), sidebar);
}

void tst_VisualEffectView::withinWindowBlursTheParentsPaintingOnly()
{
    Striped parent;
    parent.resize(200, 100);
    auto *view = new VisualEffectView(BlendingMode::withinWindow, GausianMaterial::m7, &parent);
    view->setGeometry(0, 0, 200, 100);
    // Created after the view, so it is stacked above it, and it covers the same 200 x 100 area. If
    // the view took its backdrop from the finished window instead of the parent's painting, it
    // would be red throughout.
    auto *sibling = new QWidget(&parent); // painted above the view, never into its backdrop
    sibling->setAutoFillBackground(true);
    QPalette red;
    red.setColor(QPalette::Window, Qt::red);
    sibling->setPalette(red);
    sibling->setGeometry(0, 0, 200, 100);
    setColorScheme(&parent, ColorScheme::light);
    parent.show();
    // Grabbing the view renders it and its children, not its siblings. Red could therefore get
    // into this picture only through the captured backdrop.
    const QImage image = view->grab().toImage();
    const QColor tint = materialTint(Material::fullScreenUI, ColorScheme::light);
    // Far from the edge: black or white under the tint; at the edge: grey.
    auto under = [&](double backdrop) {
        // Ordinary source-over mixing, with the backdrop given from 0 (black) to 1 (white). A tint
        // of red 200 and alpha 128 over white, for example, would give 127 + 100.4, rounded to
        // 227; over black only the 100 remains.
        return qRound(backdrop * (255 - tint.alpha()) + tint.red() * tint.alphaF());
    };
    QCOMPARE_LT(std::abs(image.pixelColor(5, 50).red() - under(0)), 4);
    QCOMPARE_LT(std::abs(image.pixelColor(195, 50).red() - under(1)), 4);
    // The tolerance is wider here because pixel 100 sits right beside the edge, where the exact
    // grey depends on the blur. The two outer samples lie 95 pixels from the edge and need to
    // match to within 3.
    QCOMPARE_LT(std::abs(image.pixelColor(100, 50).red() - under(0.5)), 20);
    // A red backdrop would lift red far above green, so near-equal channels show that the sibling
    // stayed out.
    QCOMPARE_LT(
        std::abs(image.pixelColor(195, 50).green() - image.pixelColor(195, 50).red()), 4); // no red sibling
}

// Puts a plain view and a window background view side by side in one window, then takes the
// activation away. The plain one must keep its colour while the other must visibly change.
void tst_VisualEffectView::onlyTheWindowBackgroundFollowsTheActiveState()
{
    QWidget window;
    window.resize(100, 50);
    auto *always = new VisualEffectView(BlendingMode::withinWindow, GausianMaterial::m1_hudWindow, &window);
    always->setGeometry(0, 0, 50, 50);
    auto *real = new WindowRealBackgroundView(&window);
    real->setGeometry(50, 0, 50, 50);
    QVERIFY(!always->followsWindowActiveState());
    QVERIFY(real->followsWindowActiveState());
    QCOMPARE(real->material(), Material::underWindowBackground);
    QCOMPARE(real->blendingMode(), BlendingMode::withinWindow);
    window.show();
    window.activateWindow();
    // Activation arrives asynchronously. Without this wait the reference pictures could show the
    // inactive state, and the comparison further down would mean nothing.
    QVERIFY(QTest::qWaitForWindowActive(&window));
    const QImage activeAlways = always->grab().toImage(), activeReal = real->grab().toImage();
    QWidget other;
    other.show();
    other.activateWindow();
    // Showing a second window takes the activation from the first, again with a delay, so the
    // condition is polled before the new grabs.
    QTRY_VERIFY(!window.isActiveWindow());
    QCOMPARE(always->grab().toImage().pixelColor(25, 25), activeAlways.pixelColor(25, 25));
    const QColor inactiveReal = real->grab().toImage().pixelColor(25, 25);
    // Both views are 50 x 50, so (25, 25) is the centre of each. The change must exceed 20 of 255
    // levels, which rules out mere rounding differences.
    QCOMPARE_GT(std::abs(inactiveReal.red() - activeReal.pixelColor(25, 25).red()), 20);
}

void tst_VisualEffectView::glassPanelConfinesTheFallbackMaterialToItsShape()
{
    // A circle in a wide frame over a black parent: the material within the
    // circle, the parent's own black everywhere else, soft at the rim.
    Striped parent;
    parent.resize(200, 100);
    setColorScheme(&parent, ColorScheme::light);
    auto circle = [](const QRectF &frame) {
        QPainterPath path;
        // The diameter is the frame's height and the circle is centred across the width. For a 100
        // x 100 frame that gives radius 50 around (50, 50).
        const double d = frame.height();
        path.addEllipse(QRectF(frame.center().x() - d / 2, frame.top(), d, d));
        return path;
    };
    auto *panel = new GlassPanel(MyGlass::regular, Qt::red, circle, GausianMaterial::m4_headerView, &parent);
    panel->setGeometry(0, 0, 100, 100); // over the black half
    QCOMPARE(panel->material(), Material::headerView);
    QCOMPARE(panel->blendingMode(), BlendingMode::withinWindow);
    parent.show();
    QImage image(parent.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::black);
    parent.render(&image);
    const QColor tint = materialTint(Material::headerView, ColorScheme::light);
    // The backdrop under the panel is black and adds nothing to the mixture, so what remains is
    // the tint's red scaled by its alpha.
    const int inside = qRound(tint.red() * tint.alphaF());
    QCOMPARE_LT(std::abs(image.pixelColor(50, 50).red() - inside), 4); // blurred black under the tint
    // The tint argument is not drawn.
    QCOMPARE(image.pixelColor(50, 50).red(), image.pixelColor(50, 50).green());
    // Pixel (2, 2) lies about 67 from the centre, well outside the radius of 50, so the parent's
    // black must be untouched.
    QCOMPARE(image.pixelColor(2, 2), QColor(Qt::black)); // corner outside the circle
    // The middle of this pixel is 35.5 right of and 35.5 above the circle's centre, a distance of
    // 50.2 against a radius of 50. The rim therefore covers it partly, and its value must fall
    // strictly between black and the inner colour.
    const int rim = image.pixelColor(85, 14).red(); // where the rim crosses the pixel
    QVERIFY2(rim > 0 && rim < inside, qPrintable(QString::number(rim))); // antialiased edge
}

QTEST_MAIN(tst_VisualEffectView)
#include "tst_VisualEffectView.moc"
