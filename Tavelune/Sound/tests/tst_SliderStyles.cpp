/*
 * Checks three parts of the slider and button styling: where a click on a track moves its value,
 * which colours and opacities the tile slider asks for, and what the transparent button paints
 * when hovered or pressed. Qt Test runs each _data slot first and then calls the test of the same
 * name once per row. The seek modifier reads and writes through two callbacks, so the tests record
 * its writes there. Expected colours come from the shared theme's palette, so a changed palette
 * does not break them.
 */
#include "Tavelune/MainWindow/ThemeManager.h"
#include "Tavelune/Sound/ClickToSeekModifier.h"
#include "Tavelune/Sound/CustomTileSliderStyle.h"
#include "Tavelune/Sound/TransparentButtonStyle.h"

#include "MoreUI/Controls/CompactSlider.h"
#include "MoreUI/Painting/StyledButton.h"

#include <QEnterEvent>
#include <QTest>

using namespace Tavelune;

class tst_SliderStyles : public QObject
{
    Q_OBJECT
private slots:
    void seek_data();
    void seek();
    void pointerOnTheTrackSeeks();
    void tileSliderLook();
    void transparentButtonColours_data();
    void transparentButtonColours();
};

void tst_SliderStyles::seek_data()
{
    // With a 100 pixel track and a range of 0 to 1, x is a percentage. The expected value is x /
    // 100 rounded to whole steps and then clamped: 50 gives 0.5 / 0.06 = 8.33, so 8 steps or 0.48,
    // while 100 gives 16.67, so 17 steps or 1.02, clamped to 1.
    QTest::addColumn<float>("step");
    QTest::addColumn<double>("x");
    QTest::addColumn<float>("expected");
    QTest::newRow("left end") << 0.06f << 0.0 << 0.0f;
    QTest::newRow("half the width") << 0.06f << 50.0 << 0.48f;
    QTest::newRow("right end clamps seventeen steps") << 0.06f << 100.0 << 1.0f;
    QTest::newRow("the highest step below the end") << 0.06f << 98.0 << 0.96f;
    QTest::newRow("a half step rounds away from zero") << 0.06f << 3.0 << 0.06f;
    QTest::newRow("beyond the left end") << 0.06f << -40.0 << 0.0f;
    QTest::newRow("beyond the right end") << 0.06f << 400.0 << 1.0f;
    QTest::newRow("no step follows the pointer") << 0.0f << 37.0 << 0.37f;
}

void tst_SliderStyles::seek()
{
    QFETCH(float, step);
    QFETCH(double, x);
    QFETCH(float, expected);
    QWidget track;
    // No row expects 0.5, so the first seek on the laid-out track has to write for the comparison
    // to pass.
    float value = 0.5f;
    int writes = 0;
    auto *modifier = new ClickToSeekModifier(
        &track, [&] { return value; },
        [&](float v) {
            value = v;
            ++writes;
        },
        step, 0, 1);
    modifier->seek(x); // never laid out: nothing
    QCOMPARE(writes, 0);
    track.resize(100, 20);
    track.show();
    QCOMPARE(modifier->trackWidth(), 100.0);
    modifier->seek(x);
    QCOMPARE(value, expected);
    const int before = writes;
    modifier->seek(x); // the same value again writes nothing
    QCOMPARE(writes, before);
}

void tst_SliderStyles::pointerOnTheTrackSeeks()
{
    MoreUI::CompactSlider slider;
    slider.resize(100, 20);
    QList<float> writes;
    new ClickToSeekModifier(
        &slider, [&] { return slider.value(); },
        [&](float v) {
            writes << v;
            slider.setValue(v);
        },
        0.06f, 0, 1);
    slider.show();
    // The press moves at once; the release and the click's end land on the same value.
    QTest::mousePress(&slider, Qt::LeftButton, {}, QPoint(50, 10));
    // 49 still rounds to 8 steps (8.17), the value already held, so nothing is written. 75 is 12.5
    // steps, which rounds up to 13, or 0.78.
    QTest::mouseMove(&slider, QPoint(49, 10));
    QTest::mouseMove(&slider, QPoint(75, 10));
    QTest::mouseRelease(&slider, Qt::LeftButton, {}, QPoint(75, 10));
    QCOMPARE(writes, (QList<float> { 0.48f, 0.78f }));
    // On an enabled slider, x = 10 would seek to 0.12, so an unchanged 0.78 shows that the click
    // was ignored.
    slider.setEnabled(false);
    QTest::mouseClick(&slider, Qt::LeftButton, {}, QPoint(10, 10));
    QCOMPARE(slider.value(), 0.78f);
}

void tst_SliderStyles::tileSliderLook()
{
    const FocusPalette &palette = ThemeManager::shared().palette();
    MoreUI::CompactSlider slider;
    const MoreUI::CompactSliderLook look = CustomTileSliderStyle().look(slider, { true, true, 0, 0.5 });
    QCOMPARE(look.accent, palette.audioActive);
    QCOMPARE(look.secondary, palette.textPrimary);
    // Only the alpha is compared, because the other channels of a fully transparent colour do not
    // show.
    QCOMPARE(look.background.alpha(), 0);
    const QList<double> opacities { look.fillOpacity, look.focusedFillOpacity, look.handleOpacity,
        look.scaleOpacity, look.secondaryScaleOpacity };
    QCOMPARE(opacities, (QList<double> { 0.7, 1.0, 1.0, 0.3, 0.0 }));
}

void tst_SliderStyles::transparentButtonColours_data()
{
    const FocusPalette &palette = ThemeManager::shared().palette();
    QColor dimmed = palette.textPrimary;
    // The factor applies to the alpha the text colour already has, so a palette alpha of 0.8 would
    // become 0.56.
    dimmed.setAlphaF(dimmed.alphaF() * 0.7f);
    QTest::addColumn<bool>("hovered");
    QTest::addColumn<bool>("pressed");
    QTest::addColumn<QColor>("colour");
    QTest::addColumn<double>("opacity");
    // Hovering decides the colour even while the button is pressed; the opacity depends on the
    // press alone.
    QTest::newRow("at rest") << false << false << palette.textPrimary << 1.0;
    QTest::newRow("pressed") << false << true << dimmed << 0.5;
    QTest::newRow("hovered") << true << false << palette.accentHover << 1.0;
    QTest::newRow("hovered and pressed") << true << true << palette.accentHover << 0.5;
}

void tst_SliderStyles::transparentButtonColours()
{
    QFETCH(bool, hovered);
    QFETCH(bool, pressed);
    QFETCH(QColor, colour);
    QFETCH(double, opacity);
    MoreUI::ButtonState state;
    state.hovered = hovered;
    state.pressed = pressed;
    QCOMPARE(TransparentButtonStyle::foreground(state), colour);
    QCOMPARE(TransparentButtonStyle::opacity(state), opacity);

    // The label is drawn in that colour, on nothing of the style's own.
    MoreUI::StyledButton button(std::make_shared<TransparentButtonStyle>());
    // The painter fills its whole rectangle with the pen's colour, so one pixel from the middle is
    // enough to read what the style chose.
    button.setLabelPainter(
        [](QPainter &p, const QRectF &r) { p.fillRect(r, p.pen().color()); }, QSize(20, 20));
    button.resize(20, 20);
    button.show();
    if (hovered) {
        // Sending the enter event directly sets the hover without moving the real pointer.
        QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
        QApplication::sendEvent(&button, &enter);
    }
    if (pressed)
        QTest::mousePress(&button, Qt::LeftButton, {}, QPoint(10, 10));
    QCOMPARE(button.isDown(), pressed);
    QImage image(20, 20, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    // Leaving out DrawWindowBackground keeps the window's background out of the image, so the
    // alpha read below comes from the button's own painting.
    button.render(&image, {}, {}, QWidget::DrawChildren);
    const QColor drawn = image.pixelColor(10, 10);
    // Colour alpha and style opacity multiply: an opaque text colour, pressed, gives 0.7 * 0.5 =
    // 0.35. The tolerance absorbs rounding to 8-bit channels.
    QVERIFY2(std::abs(drawn.alphaF() - colour.alphaF() * opacity) < 0.02,
        qPrintable(QString::number(drawn.alphaF())));
    if (pressed)
        QTest::mouseRelease(&button, Qt::LeftButton, {}, QPoint(10, 10));
}

QTEST_MAIN(tst_SliderStyles)
#include "tst_SliderStyles.moc"
