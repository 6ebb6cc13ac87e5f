/*
 * Checks which look ButtStyle paints for each button state, how it fades from one look to the
 * next, and how stroked and themed shapes come out. Each state has a modifier of a distinct
 * colour, so one background pixel tells which modifier was applied. Most checks settle the kit
 * first; the fade test stops the clock partway and recomputes the expected mix.
 */
#include "ButtonTestKit.h"

#include "MoreUI/Styles/ButtStyle.h"

using namespace MoreUI;

class tst_ButtStyle : public QObject
{
    Q_OBJECT
private slots:
    void stateToLook_data();
    void stateToLook();
    void changesCrossFade();
    void strokeAndThemedShapes();
};

namespace {

const QColor red(255, 0, 0), green(0, 255, 0), blue(0, 0, 255), magenta(255, 0, 255), white(255, 255, 255);

// The modifiers stand in the order normal, hover, pressed, disabled. Yellow matches no expected
// colour, so it would be noticed if it were painted.
std::shared_ptr<ButtStyle> colouredStyle(ButtStyle::Modifier hover = ButtStyle::Modifier::withColor(green))
{
    return std::make_shared<ButtStyle>(ButtStyle::Shapes::rect(0),
        ButtStyle::Modifiers { ButtStyle::Modifier::withColor(red), hover,
            ButtStyle::Modifier::withColor(blue), ButtStyle::Modifier::withColor(QColor(255, 255, 0)) });
}

// A shape without a colour of its own takes the palette's button text colour. Magenta differs from
// the modifier colours, which makes that fallback visible.
void inheritMagenta(ButtonTestKit &kit)
{
    QPalette palette = kit.button.palette();
    palette.setColor(QPalette::ButtonText, magenta);
    kit.button.setPalette(palette);
}

} // namespace

void tst_ButtStyle::stateToLook_data()
{
    QTest::addColumn<bool>("hovered");
    QTest::addColumn<bool>("pressed");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<bool>("hoverHidden");
    QTest::addColumn<QColor>("background");
    QTest::newRow("normal") << false << false << true << false << red;
    QTest::newRow("hover") << true << false << true << false << green;
    QTest::newRow("pressed wins over hover") << true << true << true << false << blue;
    QTest::newRow("disabled is the bare normal shape") << true << false << false << false << magenta;
    // White is the backdrop showing through where the shape is hidden.
    QTest::newRow("hover at opacity 0 hides the shape") << true << false << true << true << white;
}

void tst_ButtStyle::stateToLook()
{
    QFETCH(bool, hovered);
    QFETCH(bool, pressed);
    QFETCH(bool, enabled);
    QFETCH(bool, hoverHidden);
    QFETCH(QColor, background);
    ButtonTestKit kit(hoverHidden ? colouredStyle(ButtStyle::Modifier::withOpacity(0)) : colouredStyle());
    inheritMagenta(kit);
    // The black block is centred on (60, 30) and leaves (3, 3) free, so one pixel shows the
    // background and the other the label.
    kit.button.setLabelPainter(
        [](QPainter &p, const QRectF &r) { p.fillRect(r, Qt::black); }, QSize(100, 40));
    kit.button.setEnabled(enabled);
    kit.hover(hovered);
    if (pressed)
        kit.press();
    kit.settle();
    QVERIFY(ButtonTestKit::near(kit.pixel(3, 3), background));
    QVERIFY(ButtonTestKit::near(kit.pixel(60, 30), QColor(0, 0, 0))); // the label is never tinted
}

void tst_ButtStyle::changesCrossFade()
{
    ButtonTestKit kit(colouredStyle());
    kit.hover(true);
    const Animation standard = Animation::standard();
    kit.clock.advance(0.1);
    const QColor early = kit.pixel(3, 3);
    // The old look fades out over the backdrop while the new one fades in.
    const double p = standard.progress(0.1);
    // The old look is mixed with the backdrop first, then the new look is laid over the result. At
    // p = 0.5, red to green over white gives 128, 191 and 64 for red, green and blue.
    auto channel = [p](double from, double to, double backdrop) {
        return qRound(255 * (to * p + (from * (1 - p) + backdrop * p) * (1 - p)));
    };
    QVERIFY(ButtonTestKit::near(early, QColor(channel(1, 0, 1), channel(0, 1, 1), channel(0, 0, 1))));
    kit.hover(false);
    kit.settle();
    QVERIFY(ButtonTestKit::near(kit.pixel(3, 3), red));
}

void tst_ButtStyle::strokeAndThemedShapes()
{
    ButtonTestKit stroke(std::make_shared<ButtStyle>(ButtStyle::Shapes::strokeRect(0),
        ButtStyle::Modifiers { ButtStyle::Modifier::withColor(red), {}, {}, {} }));
    // Only the outline is painted: x 0 lies on the stroke, and x 3 is already inside it, where the
    // backdrop shows.
    QVERIFY(ButtonTestKit::near(stroke.pixel(0, 30), red));
    QVERIFY(ButtonTestKit::near(stroke.pixel(3, 30), white));

    // Burn with grey 0.75 over a mid-grey backdrop: 1 - 0.5 / 0.75; the
    // colour of the same modifier is overruled by the theme.
    ButtStyle::Modifier themed = ButtStyle::Modifier::withTheme(Theme::normal(Blender::lvl_1));
    themed.color = blue;
    ButtonTestKit burn(std::make_shared<ButtStyle>(
        ButtStyle::Shapes::rect(0), ButtStyle::Modifiers { themed, themed, themed, themed }));
    // The scheme is forced so that the expected tint does not depend on the desktop's setting.
    setColorScheme(&burn.button, ColorScheme::light);
    QPalette palette = burn.button.palette();
    palette.setColor(QPalette::Button, QColor(128, 128, 128));
    burn.button.setPalette(palette);
    const QColor tinted = burn.pixel(3, 3);
    // Equal red and blue rule out the modifier's own blue.
    QCOMPARE(tinted.red(), tinted.blue());
    // With 128 this works out as 1 - 0.498 / 0.75 = 0.336, so about 86 of 255.
    QCOMPARE_LT(std::abs(tinted.red() - qRound(255 * (1 - (1 - 128 / 255.0) / 0.75))), 4);
}

QTEST_MAIN(tst_ButtStyle)
#include "tst_ButtStyle.moc"
