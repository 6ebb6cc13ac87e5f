/*
 * Renders buttons in the label, in-between and pop-over styles and compares sampled pixels with
 * calculated colours. Most tests build a ButtonTestKit around one style, put it on a fixed light
 * grey, drive hover, press and enabled state, and then sample the label, its edges or the
 * surroundings. Expected tints come from blenderGrey put through a colour burn, so a data row
 * names a level and not a raw colour. The caret is judged by where its dark pixels lie and how
 * dark they get.
 */
#include "ButtonTestKit.h"

#include "MoreUI/Styles/InBetween.h"
#include "MoreUI/Styles/Label.h"
#include "MoreUI/Localization/StringTables.h"
#include "MoreUI/Styles/PopOver.h"
#include "TestSupport/TestSupport.h"

using namespace MoreUI;

class tst_LabelButtStyles : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void labelTintLevels_data();
    void labelTintLevels();
    void labelColourWashesOverTheTint();
    void inBetweenLooks_data();
    void inBetweenLooks();
    void disabledInBetweenKeepsItsLook();
    void popOverCaret();
};

namespace {

// Light enough that every grey level burns it to a different shade.
const QColor backdrop(230, 230, 230);

// Applies a colour burn to the backdrop: 1 - (1 - backdrop) / grey, held at 0 from below. With the
// backdrop at 230, a grey of 0.5 gives 1 - (25 / 255) / 0.5, which is 205; a darker grey gives a
// darker result. The grey is looked up for the light scheme, so the button must use that scheme
// too, which onGrey sees to.
QColor burnedGrey(Blender level)
{
    const double grey = blenderGrey(ColorScheme::light, level).redF();
    const int c = qRound(255 * std::max(0.0, 1 - (1 - backdrop.redF()) / grey));
    return { c, c, c };
}

void onGrey(ButtonTestKit &kit)
{
    setColorScheme(&kit.button, ColorScheme::light);
    QPalette palette = kit.button.palette();
    // Naming no colour group sets the role for active, inactive and disabled alike, so a disabled
    // button gets the same backdrop.
    palette.setColor(QPalette::Button, backdrop);
    kit.button.setPalette(palette);
}

// The mean height of the dark pixels in `area`, or -1 when there are none.
double inkHeight(const QImage &image, const QRect &area, int *darkest = nullptr)
{
    double sum = 0;
    int count = 0;
    // An area without pixels reports 255. The darkest value is taken over all pixels, not just
    // those below 200 that count as ink.
    int least = 255;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const int grey = qGray(image.pixel(x, y));
            least = std::min(least, grey);
            if (grey < 200) {
                sum += y;
                ++count;
            }
        }
    if (darkest)
        *darkest = least;
    return count ? sum / count : -1;
}

} // namespace

void tst_LabelButtStyles::initTestCase()
{
    StringTables::setRoot(TAVELUNE_FIXTURE("caret-strings")); // the caret's text
}

void tst_LabelButtStyles::labelTintLevels_data()
{
    QTest::addColumn<bool>("hovered");
    QTest::addColumn<bool>("pressed");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<int>("dec"); // 0: none
    QTest::addColumn<Blender>("level");
    QTest::newRow("rest") << false << false << true << 0 << Blender::lvl_7;
    QTest::newRow("hovered") << true << false << true << 0 << Blender::lvl_8;
    QTest::newRow("hovered and pressed") << true << true << true << 0 << Blender::lvl_9;
    // Hover and press are both on here, yet the disabled level wins.
    QTest::newRow("disabled") << true << true << false << 0 << Blender::lvl_4;
    // The decrease counts from the level the state gives: 7 - 3 = 4 at rest, 9 - 3 = 6 when
    // hovered and pressed.
    QTest::newRow("rest, 3 lower") << false << false << true << 3 << Blender::lvl_4;
    QTest::newRow("hovered, 3 lower") << true << false << true << 3 << Blender::lvl_5;
    QTest::newRow("hovered and pressed, 3 lower") << true << true << true << 3 << Blender::lvl_6;
    QTest::newRow("disabled, 3 lower") << false << false << false << 3 << Blender::lvl_1;
    // 9 - 10 falls below the scale and stops at zero, whereas 7 + 5 = 12 in the next row passes
    // the top and leaves level 7 as it was.
    QTest::newRow("10 lower is zero") << true << true << true << 10 << Blender::zero;
    QTest::newRow("past one keeps the level") << false << false << true << -5 << Blender::lvl_7;
}

void tst_LabelButtStyles::labelTintLevels()
{
    QFETCH(bool, hovered);
    QFETCH(bool, pressed);
    QFETCH(bool, enabled);
    QFETCH(int, dec);
    QFETCH(Blender, level);
    ButtonTestKit kit(
        std::make_shared<ButtStyle::Label>(std::nullopt, dec ? std::optional(dec) : std::nullopt));
    onGrey(kit);
    kit.drive(hovered, pressed, enabled);
    // The label's shape burns the backdrop; around it the backdrop stays.
    QVERIFY(ButtonTestKit::near(kit.pixel(60, 30), burnedGrey(level)));
    QVERIFY(ButtonTestKit::near(kit.pixel(4, 4), backdrop));
}

void tst_LabelButtStyles::labelColourWashesOverTheTint()
{
    ButtonTestKit kit(std::make_shared<ButtStyle::Label>(QColor(255, 0, 0), std::nullopt));
    onGrey(kit);
    kit.settle();
    // The label colour covers the tint at 0.3, so a tint of 205 becomes 76.5 + 143.5 = 220 in red,
    // while green and blue keep 0.7 of it.
    const QColor tint = burnedGrey(Blender::lvl_7);
    QVERIFY(ButtonTestKit::near(kit.pixel(60, 30),
        QColor(qRound(255 * 0.3 + tint.red() * 0.7), qRound(tint.green() * 0.7), qRound(tint.blue() * 0.7))));
}

void tst_LabelButtStyles::inBetweenLooks_data()
{
    QTest::addColumn<bool>("hovered");
    QTest::addColumn<bool>("pressed");
    QTest::addColumn<double>("labelOpacity");
    QTest::addColumn<bool>("bars");
    QTest::newRow("rest") << false << false << 0.6 << false;
    QTest::newRow("hovered") << true << false << 1.0 << true;
    QTest::newRow("hovered and pressed") << true << true << 0.7 << true;
    // Pressing without hover changes the label's opacity but brings no bars; those depend on
    // hover.
    QTest::newRow("pressed") << false << true << 0.7 << false;
}

void tst_LabelButtStyles::inBetweenLooks()
{
    QFETCH(bool, hovered);
    QFETCH(bool, pressed);
    QFETCH(double, labelOpacity);
    QFETCH(bool, bars);
    ButtonTestKit kit(std::make_shared<ButtStyle::InBetween>(std::nullopt, 0.6));
    onGrey(kit);
    QCOMPARE(kit.button.width(), 130); // 5 points each side
    kit.drive(hovered, pressed, true);
    // A black label over 230 leaves 92 at opacity 0.6, 69 at 0.7 and 0 at 1.0.
    const int label = qRound(backdrop.red() * (1 - labelOpacity));
    QVERIFY(ButtonTestKit::near(kit.pixel(65, 30), QColor(label, label, label)));
    QVERIFY(ButtonTestKit::near(kit.pixel(0, 30), bars ? burnedGrey(Blender::lvl_5) : backdrop));
    QVERIFY(ButtonTestKit::near(kit.pixel(129, 30), bars ? burnedGrey(Blender::lvl_5) : backdrop));
    QVERIFY(ButtonTestKit::near(kit.pixel(0, 1), backdrop)); // 3 points short of the top
}

void tst_LabelButtStyles::disabledInBetweenKeepsItsLook()
{
    ButtonTestKit kit(std::make_shared<ButtStyle::InBetween>(std::nullopt, 0.6));
    kit.button.setEnabled(false);
    kit.hover(true);
    kit.settle();
    QVERIFY(ButtonTestKit::near(kit.pixel(65, 30), QColor(102, 102, 102))); // black at 0.6 over white
    kit.hover(false);
    kit.button.setEnabled(true);
    kit.hover(true);
    kit.settle();
    // Disabling has to come before the pointer leaves; the other way round the button would go
    // back to its resting look while still enabled.
    kit.button.setEnabled(false);
    kit.hover(false);
    kit.settle();
    QVERIFY(ButtonTestKit::near(kit.pixel(65, 30), Qt::black)); // still the hovered look
}

void tst_LabelButtStyles::popOverCaret()
{
    using PopOver = ButtStyle::PopOver;
    ButtonTestKit up(std::make_shared<PopOver::Label>(std::nullopt, std::nullopt, PopOver::Direction::up));
    ButtonTestKit down(
        std::make_shared<PopOver::Label>(std::nullopt, std::nullopt, PopOver::Direction::down));
    const QSizeF caret = PopOver::caretSize(up.button);
    QCOMPARE(up.button.width(), 120 + qCeil(caret.width()));
    // The strip that the style adds to the right of the 120 wide label, so the label's own text is
    // not counted as ink.
    const QRect area(up.button.width() - qCeil(caret.width()), 0, qCeil(caret.width()), up.button.height());
    int restingInk = 0;
    const double upInk = inkHeight(up.button.grab().toImage(), area, &restingInk);
    const double downInk = inkHeight(down.button.grab().toImage(), area);
    QVERIFY(upInk >= 0 && downInk >= 0);
    // y grows downwards, so a smaller mean means ink nearer the top.
    QCOMPARE_LT(upInk, up.button.height() / 2.0);
    QCOMPARE_GT(downInk, up.button.height() / 2.0);
    up.hover(true);
    up.settle();
    int hoveredInk = 0;
    inkHeight(up.button.grab().toImage(), area, &hoveredInk);
    QCOMPARE_LT(hoveredInk, restingInk - 30); // from half to full opacity
}

QTEST_MAIN(tst_LabelButtStyles)
#include "tst_LabelButtStyles.moc"
