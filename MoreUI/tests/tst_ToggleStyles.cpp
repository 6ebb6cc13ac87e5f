/*
 * Checks toggle styles by painting them on a StyledButton over a known colour and reading pixels
 * back. The Toggle helper joins the button, its label and a manual clock, so a test can look at a
 * change at once, part way through or after it has settled. Geometry comes from the style's own
 * rectangles where it offers them, and sample points are offsets from their centres. Clicks and
 * hover are sent as events straight to the button, so the real pointer plays no part.
 */
#include "MoreUI/Painting/AnimationClock.h"
#include "MoreUI/Painting/StyledButton.h"
#include "MoreUI/Styles/CheckboxToggleStyle.h"
#include "MoreUI/Styles/NoLblIosToggleStyleCustom.h"
#include "MoreUI/Styles/RadioBtnToggleStyle.h"
#include "MoreUI/Styles/ToggStyle.h"

#include <QEnterEvent>
#include <QPainter>
#include <QTest>

#include <limits>

using namespace MoreUI;

class tst_ToggleStyles : public QObject
{
    Q_OBJECT
private slots:
    void onlyTheControlToggles_data();
    void onlyTheControlToggles();
    void sliderTrackAndKnob_data();
    void sliderTrackAndKnob();
    void aSliderTooLowOrOfNoSizeHasNoKnob_data();
    void aSliderTooLowOrOfNoSizeHasNoKnob();
    void taoBoxShowsMarkWhenOn();
    void checkboxBoxAndMark();
    void radioRingAndDot_data();
    void radioRingAndDot();
    void switchColourAtOnceKnobGlides();
    void switchOpacityFollowsHover();
};

namespace {

const QColor backdrop(128, 128, 128);
const QColor sliderBlue(0, 0, 255);

// A toggle with a black 40 x 20 label on mid grey, timed by a clock the test moves.
struct Toggle
{
    // The label painter comes before the resize because the size hint may depend on the label's 40
    // x 20. The filled background gives translucent parts a known colour to blend with.
    explicit Toggle(std::shared_ptr<ButtonStyle> style, ColorScheme scheme = ColorScheme::light,
        const QColor &background = backdrop)
        : button(std::move(style))
    {
        button.setAnimationClock(clock);
        button.setLabelPainter([](QPainter &p, const QRectF &r) { p.fillRect(r, Qt::black); }, QSize(40, 20));
        QPalette palette = button.palette();
        palette.setColor(QPalette::Button, background);
        palette.setColor(QPalette::ButtonText, Qt::black);
        button.setPalette(palette);
        button.setAutoFillBackground(true);
        setColorScheme(&button, scheme);
        button.resize(button.sizeHint());
        button.show();
    }

    // Takes a new picture on each call, so it shows the state of that moment. toPoint() rounds, so
    // y = 7.5 reads row 8, and pixelColor() counts device pixels, which match the button's
    // coordinates only at a scale factor of 1.
    QColor at(QPointF point) { return button.grab().toImage().pixelColor(point.toPoint()); }
    // Far longer than the animations tested here, which are half way after about 0.05 s.
    void settle() { clock.advance(3); }
    void hover(bool inside)
    {
        if (inside) {
            QEnterEvent enter(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
            QApplication::sendEvent(&button, &enter);
        } else {
            QEvent leave(QEvent::Leave);
            QApplication::sendEvent(&button, &leave);
        }
    }

    // Declared before the button, which refers to it, so that the clock is destroyed last.
    ManualAnimationClock clock;
    StyledButton button;
};

// Compares channel by channel and leaves alpha out. It logs both colours on a mismatch because
// QVERIFY would report no more than the failed expression.
bool near(const QColor &actual, const QColor &expected, int tolerance = 6)
{
    const bool close = std::abs(actual.red() - expected.red()) <= tolerance
        && std::abs(actual.green() - expected.green()) <= tolerance
        && std::abs(actual.blue() - expected.blue()) <= tolerance;
    if (!close)
        qWarning() << "colour" << actual.name() << "expected" << expected.name();
    return close;
}

// The smallest red value in `area` of the button's picture.
int darkest(StyledButton &button, const QRectF &area)
{
    const QImage image = button.grab().toImage();
    // Grows outwards to whole pixels, so a fractional area also takes in the pixels it partly
    // covers. Red alone is enough, as the marks and grounds measured with it are grey or black.
    const QRect pixels = area.toAlignedRect();
    int least = 255;
    for (int y = pixels.top(); y <= pixels.bottom(); ++y)
        for (int x = pixels.left(); x <= pixels.right(); ++x)
            least = std::min(least, image.pixelColor(x, y).red());
    return least;
}

bool isWhite(const QColor &c)
{
    return c.red() > 245 && c.green() > 245 && c.blue() > 245;
}

using StyleMaker = std::function<std::shared_ptr<ButtonStyle>()>;

} // namespace

void tst_ToggleStyles::onlyTheControlToggles_data()
{
    // The rows hold factories rather than styles, so that a style is made inside the test that
    // uses it.
    QTest::addColumn<StyleMaker>("style");
    QTest::addColumn<bool>("labelFirst");
    QTest::newRow("slider") << StyleMaker([] { return std::make_shared<ToggStyle::Slider>(sliderBlue, 26); })
                            << true;
    QTest::newRow("tao") << StyleMaker([] { return std::make_shared<ToggStyle::Tao>(); }) << false;
    QTest::newRow("checkbox") << StyleMaker([] { return CheckboxToggleStyle::checkboxCust(); }) << false;
    QTest::newRow("radio") << StyleMaker([] { return CheckboxToggleStyle::radioBtnCust(); }) << false;
}

void tst_ToggleStyles::onlyTheControlToggles()
{
    QFETCH(StyleMaker, style);
    QFETCH(bool, labelFirst);
    Toggle toggle(style());
    QVERIFY(toggle.button.isCheckable());
    const int mid = toggle.button.height() / 2;
    // The slider has its 40 wide label on the left and its track on the right; the others are the
    // other way round. Either way 20 from the outer edge is the label's middle, while 10 from the
    // right or 8 from the left falls on the control.
    const QPoint label(labelFirst ? 20 : toggle.button.width() - 20, mid);
    const QPoint control(labelFirst ? toggle.button.width() - 10 : 8, mid);
    QTest::mouseClick(&toggle.button, Qt::LeftButton, {}, label);
    // A click on the label must leave the state alone, although the label is part of the same
    // button.
    QVERIFY(!toggle.button.isChecked());
    QTest::mouseClick(&toggle.button, Qt::LeftButton, {}, control);
    QVERIFY(toggle.button.isChecked());
    QTest::mouseClick(&toggle.button, Qt::LeftButton, {}, control);
    QVERIFY(!toggle.button.isChecked());
}

void tst_ToggleStyles::sliderTrackAndKnob_data()
{
    QTest::addColumn<ColorScheme>("scheme");
    QTest::newRow("light burns the backdrop") << ColorScheme::light;
    QTest::newRow("dark dodges the backdrop") << ColorScheme::dark;
}

void tst_ToggleStyles::aSliderTooLowOrOfNoSizeHasNoKnob_data()
{
    QTest::addColumn<double>("height");
    QTest::addColumn<double>("track");
    // The track keeps its height of 4, but a knob 6 smaller than the track, as 20 is to 26, would
    // come out at -2. It must be 0 instead.
    QTest::newRow("4") << 4.0 << 4.0;
    QTest::newRow("0") << 0.0 << 0.0;
    QTest::newRow("negative") << -8.0 << 0.0;
    // NaN fails every ordered comparison, so a clamp has to be written with care to turn it into
    // 0, as it does the negative height.
    QTest::newRow("not a number") << std::numeric_limits<double>::quiet_NaN() << 0.0;
}

void tst_ToggleStyles::aSliderTooLowOrOfNoSizeHasNoKnob()
{
    QFETCH(double, height);
    QFETCH(double, track);
    auto style = std::make_shared<ToggStyle::Slider>(sliderBlue, height);
    QCOMPARE(style->height(), track);
    Toggle toggle(style);
    QCOMPARE(style->switchRect(toggle.button).height(), track);
    QCOMPARE(style->knobDiameter(toggle.button), 0.0);
    QVERIFY(!toggle.button.grab().isNull()); // paints without a knob turned inside out
}

void tst_ToggleStyles::sliderTrackAndKnob()
{
    QFETCH(ColorScheme, scheme);
    auto style = std::make_shared<ToggStyle::Slider>(sliderBlue, 26);
    Toggle toggle(style, scheme);
    const QRectF track = style->switchRect(toggle.button);
    QCOMPARE(track.size(), QSizeF(50, 26));
    QCOMPARE(track.right(), double(toggle.button.width()));
    const QPointF centre = track.center();
    // Off: the knob (20 across) sits 11 left of centre; the track's right end is grey only.
    const QColor grey = toggle.at(QPointF(track.right() - 4, centre.y()));
    // Burning darkens the backdrop in the light scheme and dodging brightens it in the dark one,
    // by more than 20 levels in either case.
    if (scheme == ColorScheme::light)
        QCOMPARE_LT(grey.red(), backdrop.red() - 20);
    else
        QCOMPARE_GT(grey.red(), backdrop.red() + 20);
    // Equal channels show that no blue has leaked into the track while it is off.
    QCOMPARE(grey.red(), grey.blue());
    // The clock stays put for this reading. Once settled, the knob would span 1 to 21 right of the
    // centre and reach the sampled point, which is 21 right. In the dark the blue may already be
    // at its top, so it just must not fall: a difference of 0 passes "> -1".
    toggle.button.setChecked(true);
    // The tint shows at once.
    QCOMPARE_GT(toggle.at(QPointF(track.right() - 4, centre.y())).blue() - grey.blue(),
        scheme == ColorScheme::light ? 60 : -1);
    if (scheme == ColorScheme::dark)
        return; // the dodged track is as white as the knob over mid grey
    toggle.button.setChecked(false);
    toggle.settle();
    // Off, the knob covers -21 to -1 around the centre, so -18 is inside it and +18 is bare track.
    QVERIFY(isWhite(toggle.at(centre + QPointF(-11 - 7, 0))));
    QVERIFY(!isWhite(toggle.at(centre + QPointF(11 + 7, 0))));

    toggle.button.setChecked(true);
    // The knob is only half way after 0.05 s.
    toggle.clock.advance(0.05);
    // Half way the knob covers -10 to 10, so both points are white. At the off end it would miss
    // +7 and at the on end -7, so the pair can pass only near the middle.
    QVERIFY(isWhite(toggle.at(centre + QPointF(7, 0))));
    QVERIFY(isWhite(toggle.at(centre + QPointF(-7, 0))));
    toggle.settle();
    QVERIFY(isWhite(toggle.at(centre + QPointF(11 + 7, 0))));
    QVERIFY(!isWhite(toggle.at(centre + QPointF(-11 - 7, 0))));
    // The check mark in the knob's middle takes the colour.
    const QImage knob
        = toggle.button.grab().toImage().copy(QRectF(centre + QPointF(7, -4), QSizeF(8, 8)).toRect());
    // White has equal blue and red, so a blue excess over 60 can come only from the mark. One such
    // pixel in the 8 x 8 area is enough, which spares the test from knowing the mark's outline.
    bool blueMark = false;
    for (int y = 0; y < knob.height(); ++y)
        for (int x = 0; x < knob.width(); ++x)
            blueMark = blueMark || knob.pixelColor(x, y).blue() - knob.pixelColor(x, y).red() > 60;
    QVERIFY(blueMark);
}

void tst_ToggleStyles::taoBoxShowsMarkWhenOn()
{
    const QColor light(230, 230, 230);
    // A light ground leaves room for the box's grey, and then the mark, to darken it in turn.
    Toggle toggle(std::make_shared<ToggStyle::Tao>(), ColorScheme::light, light);
    const QRectF box = ToggStyle::Tao::boxRect(toggle.button);
    QCOMPARE(box.size(), QSizeF(17, 17));
    const QRectF mark = box.adjusted(5, 5, -5, -5);
    const QColor resting = toggle.at(box.center());
    QCOMPARE_LT(resting.red(), light.red() - 10); // the box's grey background
    QCOMPARE_GT(darkest(toggle.button, mark), resting.red() - 4); // the mark is there but clear
    toggle.button.setChecked(true);
    toggle.settle();
    QCOMPARE_LT(darkest(toggle.button, mark), resting.red() - 40);
    // The point is 7 left of the centre: inside the box, which reaches 8.5, but outside the 7 x 7
    // mark area, which reaches 3.5.
    QVERIFY(near(toggle.at(box.center() + QPointF(-7, 0)), resting)); // the box keeps its size
}

void tst_ToggleStyles::checkboxBoxAndMark()
{
    Toggle toggle(CheckboxToggleStyle::checkboxCust());
    const QRectF box = CheckboxToggleStyle::boxRect(toggle.button);
    QCOMPARE(box.size(), QSizeF(25, 25));
    // Only the inner point of the 2-point line shows.
    const int middle = int(box.center().y());
    // int() cuts the fraction off and so names the pixel that holds the point, where at() would
    // round and might read the neighbour.
    QVERIFY(near(toggle.button.grab().toImage().pixelColor(int(box.left()), middle), Qt::black));
    QVERIFY(near(toggle.button.grab().toImage().pixelColor(int(box.left()) + 1, middle), backdrop));
    QVERIFY(near(toggle.at(box.center()), backdrop));
    const QRectF mark = box.adjusted(5.5, 5.5, -5.5, -5.5);
    toggle.button.setChecked(true);
    toggle.clock.advance(0.05);
    // After 0.05 s the mark must still be visibly lighter than its final black, which shows that
    // it fades in.
    const int fading = darkest(toggle.button, mark);
    toggle.settle();
    const int shown = darkest(toggle.button, mark);
    QCOMPARE_LT(shown, 60);
    QCOMPARE_GT(fading, shown + 20);
}

void tst_ToggleStyles::radioRingAndDot_data()
{
    QTest::addColumn<double>("paddingInside");
    QTest::addColumn<bool>("dotShows");
    QTest::newRow("padding 4: a dot of 17") << 4.0 << true;
    // The dot is the size less the padding on both sides: 25 - 2 * 4 = 17, but 25 - 2 * 12.5 = 0,
    // which must paint nothing.
    QTest::newRow("padding of half the size: no dot") << 12.5 << false;
}

void tst_ToggleStyles::radioRingAndDot()
{
    QFETCH(double, paddingInside);
    QFETCH(bool, dotShows);
    auto style = std::make_shared<RadioBtnToggleStyle>(25, paddingInside);
    Toggle toggle(style);
    toggle.button.setChecked(true);
    toggle.settle();
    const QPointF centre = style->ringRect(toggle.button).center();
    // The samples walk inwards from the ring's outer radius of 12.5: 11.5 is on the line, 9.5 in
    // the gap and 7.5 inside the dot's radius of 8.5. The ring gets a wide tolerance for its
    // smoothed edge.
    QVERIFY(near(toggle.at(centre + QPointF(-11.5, 0)), Qt::black, 40)); // the ring
    QVERIFY(near(toggle.at(centre + QPointF(-9.5, 0)), backdrop, 12)); // between ring and dot
    QVERIFY(near(toggle.at(centre + QPointF(-7.5, 0)), dotShows ? QColor(Qt::black) : backdrop, 12));
    QVERIFY(near(toggle.at(centre), dotShows ? QColor(Qt::black) : backdrop));
    toggle.button.setChecked(false);
    toggle.settle();
    QVERIFY(near(toggle.at(centre), backdrop));
}

void tst_ToggleStyles::switchColourAtOnceKnobGlides()
{
    Toggle toggle(NoLblIosToggleStyleCustom::nolblIosStyle());
    // The size is the switch's alone; the 40 x 20 label adds nothing to it.
    QCOMPARE(toggle.button.size(), QSize(29, 15));
    // At rest the switch is slightly translucent, so it is hovered first to show the exact track
    // colours.
    toggle.hover(true);
    toggle.settle();
    const QPointF centre(14.5, 7.5);
    // The knob, 13 across, 6.44 left of the middle: its left part is white, the right end grey.
    QVERIFY(isWhite(toggle.at(centre + QPointF(-6.44 - 4, 0))));
    QVERIFY(near(toggle.at(centre + QPointF(6.44 + 5, 0)), QColor(142, 142, 147)));
    toggle.button.setChecked(true);
    // Read before the clock moves: the colour changes with the state, while the knob, still on the
    // left, has yet to cover this end.
    QVERIFY(near(toggle.at(centre + QPointF(6.44 + 5, 0)), QColor(52, 199, 89)));
    toggle.clock.advance(0.05);
    // At rest the knob ends 6.5 - 6.44 = 0.06 past the middle. A white centre pixel means it has
    // moved on.
    QVERIFY(isWhite(toggle.at(centre)));
    toggle.settle();
    QVERIFY(isWhite(toggle.at(centre + QPointF(6.44 + 4, 0))));
    QVERIFY(near(toggle.at(centre + QPointF(-6.44 - 5, 0)), QColor(52, 199, 89)));
}

void tst_ToggleStyles::switchOpacityFollowsHover()
{
    const QColor white(255, 255, 255);
    Toggle toggle(NoLblIosToggleStyleCustom::nolblIosStyle(), ColorScheme::light, white);
    const QPointF end(26, 7.5);
    const QColor grey(142, 142, 147);
    // Blends the track's grey over white. At 0.9 the red is 142 * 0.9 + 255 * 0.1, about 153,
    // which is 11 above the full grey, so a tolerance of 2 tells the two apart.
    auto mixed = [&](double opacity) {
        return QColor::fromRgbF(float(grey.redF() * opacity + white.redF() * (1 - opacity)),
            float(grey.greenF() * opacity + white.greenF() * (1 - opacity)),
            float(grey.blueF() * opacity + white.blueF() * (1 - opacity)));
    };
    QVERIFY(near(toggle.at(end), mixed(0.9), 2));
    toggle.hover(true);
    QVERIFY(near(toggle.at(end), mixed(0.9), 2)); // the change is animated
    toggle.settle();
    QVERIFY(near(toggle.at(end), grey, 2));
    toggle.hover(false);
    toggle.settle();
    QVERIFY(near(toggle.at(end), mixed(0.9), 2));
    toggle.button.setEnabled(false); // a switch that cannot be changed is faded
    // The fading multiplies the resting opacity: 0.9 * 0.45 = 0.405, a red of about 209. It
    // applies without moving the clock.
    QVERIFY(near(toggle.at(end), mixed(0.9 * 0.45), 2));
}

QTEST_MAIN(tst_ToggleStyles)
#include "tst_ToggleStyles.moc"
