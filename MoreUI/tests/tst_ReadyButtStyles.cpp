/*
 * Renders each ready-made button style in its states and compares single pixels with colours
 * worked out here. Each row sets hover, press and enabled state through ButtonTestKit, then reads
 * one pixel beside the label for the background and one in the middle for the label or symbol over
 * it. The expected colours come from two helpers, a colour burn for the grey levels and plain
 * opacity for the rest, so a mismatch means a wrong level or opacity.
 */
#include "ButtonTestKit.h"

#include "MoreUI/Styles/Icon.h"
#include "MoreUI/Styles/RectSolid.h"
#include "MoreUI/Styles/RectStroke.h"
#include "MoreUI/Styles/RectTheme.h"
#include "MoreUI/Styles/Tab.h"

using namespace MoreUI;

class tst_ReadyButtStyles : public QObject
{
    Q_OBJECT
private slots:
    void rectThemeLevels_data();
    void rectThemeLevels();
    void iconLooks_data();
    void iconLooks();
    void rectSolidLooks_data();
    void rectSolidLooks();
    void rectStrokeOnlyUnderThePointer();
    void tabLooks_data();
    void tabLooks();
};

namespace {

// Light enough that every grey level burns it to a different shade.
const QColor backdrop(230, 230, 230);
const QColor accent(255, 0, 0);

// Colour burn of one channel, as the light scheme tints a grey backdrop.
int burned(int under, Blender level)
{
    const double grey = blenderGrey(ColorScheme::light, level).redF();
    return qRound(255 * std::max(0.0, 1 - (1 - under / 255.0) / grey));
}

// The backdrop's three channels are equal, so burning one is enough.
QColor burnedGrey(Blender level)
{
    const int c = burned(backdrop.red(), level);
    return { c, c, c };
}

// Lays a colour on an opaque one: black at 0.5 over white comes out as mid grey.
QColor over(const QColor &top, double opacity, const QColor &under)
{
    return QColor::fromRgbF(float(top.redF() * opacity + under.redF() * (1 - opacity)),
        float(top.greenF() * opacity + under.greenF() * (1 - opacity)),
        float(top.blueF() * opacity + under.blueF() * (1 - opacity)));
}

// Needed wherever a burned level is expected: burned() reads the light scheme's greys, and the
// backdrop has to be the one it starts from.
void onGrey(ButtonTestKit &kit)
{
    setColorScheme(&kit.button, ColorScheme::light);
    QPalette palette = kit.button.palette();
    palette.setColor(QPalette::Button, backdrop);
    kit.button.setPalette(palette);
}

// Must be called before a table adds its own columns, because rows are filled in column order and
// start with these three.
void addStateColumns()
{
    QTest::addColumn<bool>("hovered");
    QTest::addColumn<bool>("pressed");
    QTest::addColumn<bool>("enabled");
}

} // namespace

// Rest is level 2, and hover and press each add one, so both together give 4. Disabled drops to 1
// even under the pointer.
void tst_ReadyButtStyles::rectThemeLevels_data()
{
    addStateColumns();
    QTest::addColumn<Blender>("level");
    QTest::newRow("rest") << false << false << true << Blender::lvl_2;
    QTest::newRow("pressed") << false << true << true << Blender::lvl_3;
    QTest::newRow("hovered") << true << false << true << Blender::lvl_3;
    QTest::newRow("hovered and pressed") << true << true << true << Blender::lvl_4;
    QTest::newRow("disabled") << true << false << false << Blender::lvl_1;
}

void tst_ReadyButtStyles::rectThemeLevels()
{
    QFETCH(bool, hovered);
    QFETCH(bool, pressed);
    QFETCH(bool, enabled);
    QFETCH(Blender, level);
    ButtonTestKit kit(std::make_shared<ButtStyle::RectTheme>(4));
    onGrey(kit);
    kit.drive(hovered, pressed, enabled);
    QVERIFY(ButtonTestKit::near(kit.pixel(3, 30), burnedGrey(level)));
    // The label is painted on top of the burned background, so its expected colour is built on
    // that and not on the bare backdrop. Disabled halves the label only.
    QVERIFY(ButtonTestKit::near(kit.pixel(60, 30), over(Qt::black, enabled ? 1.0 : 0.5, burnedGrey(level))));
}

// A press counts only under the pointer: without it the row equals rest. The opacity column is for
// a coloured icon, the level column for one without a colour.
void tst_ReadyButtStyles::iconLooks_data()
{
    addStateColumns();
    QTest::addColumn<double>("opacity");
    QTest::addColumn<Blender>("level");
    QTest::newRow("rest") << false << false << true << 0.8 << Blender::lvl_5;
    QTest::newRow("hovered") << true << false << true << 1.0 << Blender::lvl_8;
    QTest::newRow("hovered and pressed") << true << true << true << 0.7 << Blender::lvl_7;
    QTest::newRow("pressed without the pointer") << false << true << true << 0.8 << Blender::lvl_5;
}

void tst_ReadyButtStyles::iconLooks()
{
    QFETCH(bool, hovered);
    QFETCH(bool, pressed);
    QFETCH(bool, enabled);
    QFETCH(double, opacity);
    QFETCH(Blender, level);
    // The filled circle covers the centre, where the black label lies behind it.
    ButtonTestKit coloured(std::make_shared<ButtStyle::Icon>(QStringLiteral("circle.fill"), accent));
    coloured.drive(hovered, pressed, enabled);
    // At rest this is 0.8 of red over black, so a red channel of 204.
    QVERIFY(ButtonTestKit::near(coloured.pixel(60, 30), over(accent, opacity, Qt::black)));

    ButtonTestKit grey(std::make_shared<ButtStyle::Icon>(QStringLiteral("circle.fill"), std::nullopt));
    // An empty label leaves the backdrop under the circle. Over the black label each level would
    // burn to black and the rows could not be told apart.
    grey.button.setLabelPainter([](QPainter &, const QRectF &) {}, QSize(100, 40));
    onGrey(grey);
    grey.drive(hovered, pressed, enabled);
    QVERIFY(ButtonTestKit::near(grey.pixel(60, 30), burnedGrey(level)));
}

// The disabled row is also hovered, to show that disabled wins: the accent gives way to grey at
// half opacity.
void tst_ReadyButtStyles::rectSolidLooks_data()
{
    addStateColumns();
    QTest::addColumn<QColor>("fill");
    QTest::addColumn<double>("fillOpacity");
    QTest::newRow("rest") << false << false << true << accent << 0.75;
    QTest::newRow("hovered") << true << false << true << accent << 1.0;
    QTest::newRow("pressed") << true << true << true << accent << 0.6;
    QTest::newRow("disabled") << true << false << false << QColor(142, 142, 147) << 0.5;
}

void tst_ReadyButtStyles::rectSolidLooks()
{
    QFETCH(bool, hovered);
    QFETCH(bool, pressed);
    QFETCH(bool, enabled);
    QFETCH(QColor, fill);
    QFETCH(double, fillOpacity);
    ButtonTestKit kit(std::make_shared<ButtStyle::RectSolid>(8, accent));
    // Without padding the button would be 120 x 60, so its middle moves from (60, 30) to (68, 38),
    // and x = 4 lies inside the padding.
    QCOMPARE(kit.button.size(), QSize(136, 76)); // the label and its margins padded by 8
    kit.drive(hovered, pressed, enabled);
    // This test leaves out onGrey(), so the fill lies over white: red at 0.75 becomes about (255,
    // 64, 64).
    const QColor background = over(fill, fillOpacity, Qt::white);
    QVERIFY(ButtonTestKit::near(kit.pixel(4, 38), background));
    QVERIFY(ButtonTestKit::near(kit.pixel(68, 38), over(Qt::black, enabled ? 1.0 : 0.5, background)));
}

void tst_ReadyButtStyles::rectStrokeOnlyUnderThePointer()
{
    ButtonTestKit kit(std::make_shared<ButtStyle::RectStroke>(6));
    onGrey(kit);
    QVERIFY(ButtonTestKit::near(kit.pixel(0, 36), backdrop));
    // Pressed, but with the pointer taken away: the press by itself must not bring out the stroke.
    kit.press();
    kit.hover(false);
    kit.settle();
    QVERIFY(ButtonTestKit::near(kit.pixel(0, 36), backdrop));
    kit.release();
    kit.hover(true);
    kit.settle();
    QVERIFY(ButtonTestKit::near(kit.pixel(0, 36), burnedGrey(Blender::lvl_5)));
    // Three pixels in, the backdrop is untouched, so what appeared is an outline and not a fill.
    QVERIFY(ButtonTestKit::near(kit.pixel(3, 36), backdrop));
}

// An ordinary tab has level 1 when on and 2 when off, and hover makes an off tab look on. A next
// tab loses its background when it is hovered or on. The label is faint only while the tab is
// neither on nor hovered, and the bars need pop, on and hover together.
void tst_ReadyButtStyles::tabLooks_data()
{
    QTest::addColumn<bool>("isOn");
    QTest::addColumn<bool>("isNext");
    QTest::addColumn<bool>("isPop");
    QTest::addColumn<bool>("hovered");
    QTest::addColumn<int>("level"); // -1: no background
    QTest::addColumn<double>("labelOpacity");
    QTest::addColumn<bool>("bars");
    QTest::newRow("on") << true << false << false << false << 1 << 1.0 << false;
    QTest::newRow("on, hovered") << true << false << false << true << 1 << 1.0 << false;
    QTest::newRow("off") << false << false << false << false << 2 << 0.5 << false;
    QTest::newRow("off, hovered") << false << false << false << true << 1 << 1.0 << false;
    QTest::newRow("next") << false << true << false << false << 1 << 0.5 << false;
    QTest::newRow("next, hovered") << false << true << false << true << -1 << 1.0 << false;
    QTest::newRow("next and on") << true << true << false << false << -1 << 1.0 << false;
    QTest::newRow("pop, on") << true << false << true << false << 1 << 1.0 << false;
    QTest::newRow("pop, on, hovered") << true << false << true << true << 1 << 1.0 << true;
}

void tst_ReadyButtStyles::tabLooks()
{
    QFETCH(bool, isOn);
    QFETCH(bool, isNext);
    QFETCH(bool, isPop);
    QFETCH(bool, hovered);
    QFETCH(int, level);
    QFETCH(double, labelOpacity);
    QFETCH(bool, bars);
    ButtonTestKit kit(std::make_shared<ButtStyle::Tab>(isOn, isNext, isPop));
    onGrey(kit);
    kit.drive(hovered, false);
    // The negative level has to be caught before the cast, since it names no Blender level.
    const QColor background = level < 0 ? backdrop : burnedGrey(Blender(level));
    QVERIFY(ButtonTestKit::near(kit.pixel(2, 30), background));
    QVERIFY(ButtonTestKit::near(kit.pixel(60, 30), over(Qt::black, labelOpacity, background)));
    // The bars lie 5 points in from each side.
    const QColor bar = bars ? QColor(burned(background.red(), Blender::lvl_2), 0, 0) : background;
    // Only red is compared, so the zero green and blue of the bar colour do not matter. The bar
    // burns the already burned background once more. Columns 5 and width - 6 mirror each other, as
    // columns count from 0.
    QCOMPARE_LT(std::abs(kit.pixel(5, 30).red() - bar.red()), 5);
    QCOMPARE_LT(std::abs(kit.pixel(kit.button.width() - 6, 30).red() - bar.red()), 5);
}

QTEST_MAIN(tst_ReadyButtStyles)
#include "tst_ReadyButtStyles.moc"
