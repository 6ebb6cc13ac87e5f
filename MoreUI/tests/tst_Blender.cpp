/*
 * Tests the blend levels from the raw number up to painted pixels: converting and stepping a
 * level, looking up its grey for a scheme or in a given table, and filling a path with a gradient
 * in the matching blend mode. The greys are compared as numbers, the gradients by reading rows of
 * a small image whose expected values come from the dodge and burn formulas.
 */
#include "MoreUI/Styles/Theme.h"

#include <QImage>

#include <limits>
#include <QTest>

using namespace MoreUI;

class tst_Blender : public QObject
{
    Q_OBJECT
private slots:
    void rawValues();
    void decrement_data();
    void decrement();
    void schemeGreys_data();
    void schemeGreys();
    void shortOutsideTableIsClampedToItsLastEntry();
    void themeModeUsesTheInstanceInEitherScheme();
    void gradientsRunTopToBottomWithTheirBlendMode();
};

namespace {

// A table from outside the library, of whatever length a test needs, to check lookups for levels
// it has no entry for.
class ShortTable final : public BlenderInstance
{
public:
    explicit ShortTable(std::vector<double> values)
        : m_values(std::move(values))
    { }
    std::span<const double> values() const override { return m_values; }
    QPainter::CompositionMode mode() const override { return QPainter::CompositionMode_Multiply; }

private:
    std::vector<double> m_values;
};

// Reads red alone, which is enough for greys, and rounds to a byte so small storage errors don't
// matter.
int whiteByte(const QColor &c)
{
    return qRound(c.redF() * 255);
}

} // namespace

void tst_Blender::rawValues()
{
    QCOMPARE(blenderFromRawValue(10), std::optional(Blender::one));
    QCOMPARE(blenderFromRawValue(0), std::optional(Blender::zero));
    // One past either end gives no level rather than the nearest one.
    QCOMPARE(blenderFromRawValue(11), std::nullopt);
    QCOMPARE(blenderFromRawValue(-1), std::nullopt);
}

void tst_Blender::decrement_data()
{
    QTest::addColumn<int>("level");
    // Stands in for a missing optional, since the column holds plain ints; no row can use it as a
    // real count.
    QTest::addColumn<int>("steps"); // -1000: no count
    QTest::addColumn<int>("expected");
    QTest::newRow("lvl_3 by 2") << 3 << 2 << 1;
    // Stepping below the bottom stops at 0: 3 - 5 gives 0.
    QTest::newRow("lvl_3 by 5") << 3 << 5 << 0;
    QTest::newRow("lvl_3 by -2") << 3 << -2 << 5;
    // The top behaves differently from the bottom: a step that would pass 10 is dropped whole. So
    // 9 by -3, which would be 12, stays 9 and doesn't become 10.
    QTest::newRow("one by -1 stays") << 10 << -1 << 10;
    QTest::newRow("zero by 0") << 0 << 0 << 0;
    QTest::newRow("no count") << 9 << -1000 << 9;
    QTest::newRow("lvl_4 by 100") << 4 << 100 << 0;
    QTest::newRow("lvl_9 by -3 stays") << 9 << -3 << 9;
    // The negative of this count doesn't fit an int, so working it out by negating would overflow.
    QTest::newRow("lvl_5 by INT_MIN stays") << 5 << std::numeric_limits<int>::min() << 5;
    QTest::newRow("lvl_5 by INT_MAX") << 5 << std::numeric_limits<int>::max() << 0;
}

void tst_Blender::decrement()
{
    QFETCH(int, level);
    QFETCH(int, steps);
    QFETCH(int, expected);
    const std::optional<int> count = steps == -1000 ? std::nullopt : std::optional(steps);
    QCOMPARE(int(MoreUI::decrement(Blender(level), count)), expected);
}

void tst_Blender::schemeGreys_data()
{
    QTest::addColumn<int>("level");
    QTest::addColumn<double>("light");
    QTest::addColumn<double>("dark");
    // The schemes run in opposite directions: level 0 is white in light and black in dark, level
    // 10 the reverse.
    QTest::newRow("zero") << 0 << 1.0 << 0.0;
    QTest::newRow("lvl_2") << 2 << 0.5 << 0.36;
    QTest::newRow("lvl_7") << 7 << 0.14 << 0.79;
    QTest::newRow("one") << 10 << 0.0 << 1.0;
}

void tst_Blender::schemeGreys()
{
    QFETCH(int, level);
    QFETCH(double, light);
    QFETCH(double, dark);
    // QColor keeps 16 bits a channel, so a fraction such as 0.14 comes back slightly off.
    QCOMPARE_LT(std::abs(blenderGrey(ColorScheme::light, Blender(level)).redF() - light), 1e-4);
    QCOMPARE_LT(std::abs(blenderGrey(ColorScheme::dark, Blender(level)).redF() - dark), 1e-4);
    QCOMPARE(blenderMode(ColorScheme::light), QPainter::CompositionMode_ColorBurn);
    QCOMPARE(blenderMode(ColorScheme::dark), QPainter::CompositionMode_ColorDodge);
}

void tst_Blender::shortOutsideTableIsClampedToItsLastEntry()
{
    const ShortTable three({ 0.9, 0.6, 0.3 });
    QCOMPARE(whiteByte(three.color(Blender::lvl_1)), qRound(0.6 * 255));
    // Level 5 is past the three entries, so the last one, 0.3, is used.
    QCOMPARE(whiteByte(three.color(Blender::lvl_5)), qRound(0.3 * 255));
    QCOMPARE(whiteByte(three.color(Blender::one)), qRound(0.3 * 255));
    // An empty table has no last entry to fall back on and gives black.
    QCOMPARE(whiteByte(ShortTable({}).color(Blender::lvl_2)), 0);
}

void tst_Blender::themeModeUsesTheInstanceInEitherScheme()
{
    const Theme theme = Theme::mode(std::make_shared<BlenderDodge>(), Blender::lvl_1);
    for (ColorScheme scheme : { ColorScheme::light, ColorScheme::dark }) {
        // The given instance decides alone: the grey and the mode are the same in light and dark.
        QCOMPARE(whiteByte(theme.color(scheme)), qRound(0.2 * 255));
        QCOMPARE(theme.compositionMode(scheme), QPainter::CompositionMode_ColorDodge);
    }
    // Without an instance the scheme's own table applies, here the dark grey of level 2.
    QCOMPARE(whiteByte(Theme::normal(Blender::lvl_2).color(ColorScheme::dark)), qRound(0.36 * 255));
}

void tst_Blender::gradientsRunTopToBottomWithTheirBlendMode()
{
    // On a mid-grey backdrop colour dodge, backdrop / (1 - source), lightens
    // and colour burn darkens; a white source leaves the backdrop to burn.
    QImage image(20, 101, QImage::Format_ARGB32_Premultiplied);
    image.fill(QColor(128, 128, 128));
    // The path covers the whole image; with 101 rows, row 25 lies at about a quarter of the
    // gradient and row 100 at its end.
    QPainterPath all;
    all.addRect(0, 0, 20, 101);
    {
        // The inner block ends the painter before the image is read or filled again.
        QPainter p(&image);
        themeFill(p, all, ColorScheme::dark, { ShapeTheme::Gradient { { Blender::zero, Blender::one } } });
    }
    QCOMPARE_LT(std::abs(qGray(image.pixel(10, 0)) - 128), 3);
    QCOMPARE(qGray(image.pixel(10, 100)), 255);
    // A source of 0.25 gives (128 / 255) / 0.75 = 0.669, which is 171 of 255.
    QCOMPARE_LT(std::abs(qGray(image.pixel(10, 25)) - 171), 4);

    image.fill(QColor(128, 128, 128));
    {
        QPainter p(&image);
        // The dark scheme would dodge; the instance given with the gradient makes it burn instead.
        themeFill(p, all, ColorScheme::dark,
            { ShapeTheme::GradientMode2 { { 0.3, 0.7 }, std::make_shared<BlenderBurn>() } });
    }
    // Colour burn: 1 - (1 - backdrop) / source, floored at 0.
    QCOMPARE(qGray(image.pixel(10, 0)), 0);
    const int bottom = qGray(image.pixel(10, 100));
    // At 0.7 it gives 1 - 0.498 / 0.7 = 0.289, or 74 of 255; the margin allows for byte rounding
    // and the row's place in the gradient.
    QCOMPARE_LT(std::abs(bottom - qRound(255 * (1 - (1 - 128 / 255.0) / 0.7))), 4);
}

QTEST_MAIN(tst_Blender)
#include "tst_Blender.moc"
