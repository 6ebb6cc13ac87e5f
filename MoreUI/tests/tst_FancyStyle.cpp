/*
 * Checks a button style that draws a raised slab with a light and a dark outer shadow, and pushes
 * it in while pressed. The kit paints nothing for the label and sets flat, known colours, so
 * single pixels next to the slab's edges tell which shadows are drawn. Each test presses or
 * releases, lets the animation run out on a manual clock, and then samples the button.
 */
#include "ButtonTestKit.h"

#include "MoreUI/Painting/NamedColors.h"
#include "MoreUI/Styles/Fancy.h"

using namespace MoreUI;

class tst_FancyStyle : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void restShowsOuterShadowsOnly();
    void pressPushesTheSlabIn();
    void initialLookLastsUntilTheFirstPress();
};

namespace {

// Mid grey leaves room both ways, so a white shadow reads above 128 and a black one below it.
const QColor backdrop(128, 128, 128);
const QColor slabGrey(200, 200, 200);

struct FancyKit
{
    explicit FancyKit(ButtStyle::Fancy::Look initial = ButtStyle::Fancy::Look::rest())
        : style(std::make_shared<ButtStyle::Fancy>(
            initial.opacity, initial.opacityOp, initial.shadowRadiusXY, initial.scale, 100, 12))
        , kit(style)
    {
        // The label painter draws nothing, so no text can cover the sampled pixels. It still
        // reports a size, which the size hint needs.
        kit.button.setLabelPainter([](QPainter &, const QRectF &) {}, QSize(100, 40));
        QPalette palette = kit.button.palette();
        palette.setColor(QPalette::Button, backdrop);
        kit.button.setPalette(palette);
        // The scheme is set explicitly so that the desktop's own light or dark setting has no
        // influence on the pixels.
        setColorScheme(&kit.button, ColorScheme::light);
        // This comes last because the size hint depends on the style and the label set above.
        kit.button.resize(kit.button.sizeHint());
    }

    QRectF slab() const { return style->slabRect(kit.button); }
    // Ten seconds are meant to outlast the animation, so what is sampled afterwards is its end
    // state.
    void settle() { kit.clock.advance(10); }

    // Must stay declared before the kit: members are built in this order, and the kit is
    // constructed from the style.
    std::shared_ptr<ButtStyle::Fancy> style;
    ButtonTestKit kit;
};

// The darkest and the lightest red in `count` pixels of column `x` from `top` down.
std::pair<int, int> columnRange(ButtonTestKit &kit, int x, double top, int count)
{
    // One grab serves the whole column. Taking the extremes over a few rows avoids guessing the
    // exact row in which a soft shadow peaks.
    const QImage image = kit.button.grab().toImage();
    int least = 255, most = 0;
    for (int y = int(top); y < int(top) + count; ++y) {
        least = std::min(least, image.pixelColor(x, y).red());
        most = std::max(most, image.pixelColor(x, y).red());
    }
    return { least, most };
}

} // namespace

void tst_FancyStyle::initTestCase()
{
    // Light and dark variants get the same colour, so each name resolves alike in either scheme.
    // This must run before a button is painted.
    NamedColors::shared().set(QStringLiteral("mainColor"), DynamicColor { slabGrey, slabGrey });
    NamedColors::shared().set(QStringLiteral("lightShadow"), DynamicColor { Qt::white, Qt::white });
    NamedColors::shared().set(QStringLiteral("darkShadow"), DynamicColor { Qt::black, Qt::black });
}

void tst_FancyStyle::restShowsOuterShadowsOnly()
{
    FancyKit fancy;
    // A label wider than the slab does not widen it; the shadows get room round it.
    QCOMPARE(fancy.kit.button.width(), 100 + 2 * int(ButtStyle::Fancy::shadowMargin));
    const QRectF slab = fancy.slab();
    // The height is built on 60, not on the label's 40, with the padding added above and below.
    QCOMPARE(slab.height(), 60 + 2 * ButtStyle::Fancy::labelPadding);
    const QColor topInside = fancy.kit.pixel(int(slab.center().x()), int(slab.top() + 1));
    QVERIFY(ButtonTestKit::near(topInside, slabGrey));
    QVERIFY(ButtonTestKit::near(fancy.kit.pixel(int(slab.center().x()), int(slab.bottom() - 2)), slabGrey));
    // Light above and to the left, dark below and to the right.
    QCOMPARE_GT(fancy.kit.pixel(int(slab.center().x()), int(slab.top() - 2)).red(), backdrop.red() + 10);
    QCOMPARE_LT(fancy.kit.pixel(int(slab.center().x()), int(slab.bottom() + 2)).red(), backdrop.red() - 10);
}

void tst_FancyStyle::pressPushesTheSlabIn()
{
    FancyKit fancy;
    // A second button that is never pressed, to show that a press does not leak into another
    // instance.
    FancyKit other;
    const QRectF slab = fancy.slab();
    const int x = int(slab.center().x());
    fancy.kit.press();
    fancy.settle();
    other.settle();
    // No outer shadows; dark inside the top edge, light inside the bottom one.
    QVERIFY(ButtonTestKit::near(fancy.kit.pixel(x, int(slab.top() - 2)), backdrop));
    QVERIFY(ButtonTestKit::near(fancy.kit.pixel(x, int(slab.bottom() + 2)), backdrop));
    // Shrinking to 0.95 about the centre takes away 0.05 of the height, half of it at each edge. A
    // slab 100 high would have its top edge 2.5 pixels lower.
    const double inset = slab.height() * 0.025; // drawn at 0.95 about the centre
    // The darkest pixel must fall below 200 - 40 = 160, which plain slab grey cannot reach. The
    // next line asks for one above 220 at the bottom.
    QCOMPARE_LT(columnRange(fancy.kit, x, slab.top() + inset, 3).first, slabGrey.red() - 40);
    QCOMPARE_GT(columnRange(fancy.kit, x, slab.bottom() - inset - 3, 5).second, slabGrey.red() + 20);
    // One pixel inside the resting left edge lies outside the shrunken slab, so the backdrop shows
    // there.
    QVERIFY(ButtonTestKit::near(fancy.kit.pixel(int(slab.left() + 1), int(slab.center().y())), backdrop));
    // The other button stays at rest.
    QVERIFY(ButtonTestKit::near(other.kit.pixel(x, int(slab.top() + 1)), slabGrey));

    fancy.kit.release();
    fancy.settle();
    QVERIFY(ButtonTestKit::near(fancy.kit.pixel(x, int(slab.top() + 1)), slabGrey));
    QCOMPARE_GT(fancy.kit.pixel(x, int(slab.top() - 2)).red(), backdrop.red() + 10);
}

void tst_FancyStyle::initialLookLastsUntilTheFirstPress()
{
    FancyKit fancy({ 1, 1, 3, 1 });
    const QRectF slab = fancy.slab();
    const int x = int(slab.center().x());
    // Time passes before the first check, to prove that the starting look does not fade to rest by
    // itself.
    fancy.settle();
    QCOMPARE_LT(columnRange(fancy.kit, x, slab.top(), 3).first, slabGrey.red() - 40);
    fancy.kit.press();
    fancy.settle();
    fancy.kit.release();
    fancy.settle();
    // A full press and release ends in the ordinary rest look, not in the one given at
    // construction.
    QVERIFY(ButtonTestKit::near(fancy.kit.pixel(x, int(slab.top() + 1)), slabGrey));
}

QTEST_MAIN(tst_FancyStyle)
#include "tst_FancyStyle.moc"
