/*
 * Checks reading colours from text, integers, JSON and QColor, writing them back, and the
 * arithmetic on their channels, followed by a few number and point helpers. Slots ending in _data
 * fill a table, and Qt Test runs the slot named without that ending once for each row. Colours are
 * compared by equality, or by nearlyEqual where arithmetic may leave rounding errors.
 */
#include "Vodoziriru/Colors/CGFloat+Operations.h"
#include "Vodoziriru/Colors/CGPoint+Operations.h"
#include "Vodoziriru/Colors/Color.h"
#include "Vodoziriru/Extensions/JsonCodingError.h"

#include <QTest>

#include <limits>
#include <numbers>

using Vodoziriru::Color;
using Vodoziriru::RGBA;

namespace Vodoziriru {

// Readable failure messages.
char *toString(const Color &color)
{
    QString text = color.model() == Color::Model::rgb ? "rgb(" : "white(";
    for (double c : color.components())
        text += QString::number(c, 'g', 17) + ' ';
    // qstrdup allocates with new[], which matches the delete[] Qt Test applies to the text;
    // trimmed() drops the space after the last component.
    return qstrdup(qPrintable(text.trimmed() + ')'));
}

// std::optional belongs to std, but its template argument Color makes Vodoziriru an associated
// namespace, so Qt Test finds this overload by argument-dependent lookup. It has to stay in this
// namespace.
char *toString(const std::optional<Color> &color)
{
    return color ? toString(*color) : qstrdup("none");
}

char *toString(const RGBA &c)
{
    return qstrdup(qPrintable(QString("(%1, %2, %3, %4)").arg(c.r).arg(c.g).arg(c.b).arg(c.alpha)));
}

} // namespace Vodoziriru

namespace {

// The colour of 0xRRGGBB built independently of the code under test.
Color rgbOf(quint32 rrggbb, double alpha = 1)
{
    return Color::rgb(
        ((rrggbb >> 16) & 0xFF) / 255.0, ((rrggbb >> 8) & 0xFF) / 255.0, (rrggbb & 0xFF) / 255.0, alpha);
}

// Models are compared before the loop, because it indexes both component lists with the size of a.
// The tolerance is absolute, so it also works for channels expected to be 0.
bool nearlyEqual(const Color &a, const Color &b)
{
    if (a.model() != b.model())
        return false;
    for (size_t i = 0; i < a.components().size(); ++i)
        if (std::abs(a.components()[i] - b.components()[i]) > 1e-12)
            return false;
    return true;
}

} // namespace

class tst_Color : public QObject
{
    Q_OBJECT
private slots:
    void hexStringReading_data();
    void hexStringReading();
    void argbReading_data();
    void argbReading();
    void integerConstructors();
    void integerChannelsRoundTrip();
    void hexForms_data();
    void hexForms();
    void rgbaReading_data();
    void rgbaReading();
    void jsonCoding();
    void blend();
    void lightenAndDarken();
    void complementary();
    void hsba_data();
    void hsba();
    void qColorConversion();
    void randomColours();
    void numbersAndPoints();
};

void tst_Color::hexStringReading_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("transparency");
    QTest::addColumn<std::optional<Color>>("expected");

    const std::optional<Color> none;
    // Three digits are doubled one by one, so FFF means FFFFFF. The other lengths below are read
    // as one number whose low 24 bits give the colour.
    QTest::newRow("#FFF") << "#FFF" << 1.0 << std::optional(rgbOf(0xFFFFFF));
    QTest::newRow("fff") << "fff" << 1.0 << std::optional(rgbOf(0xFFFFFF));
    QTest::newRow("0xFFF") << "0xFFF" << 1.0 << std::optional(rgbOf(0xFFFFFF));
    QTest::newRow("0XfFf") << "0XfFf" << 1.0 << std::optional(rgbOf(0xFFFFFF));
    QTest::newRow("#3b5998") << "#3b5998" << 1.0 << std::optional(rgbOf(0x3B5998));
    QTest::newRow("plain six digits") << "3B5998" << 1.0 << std::optional(rgbOf(0x3B5998));
    QTest::newRow("eight digits keep the last six")
        << "#AA2233BB" << 0.5 << std::optional(rgbOf(0x2233BB, 0.5));
    QTest::newRow("every # removed") << "##12#3456" << 1.0 << std::optional(rgbOf(0x123456));
    QTest::newRow("every 0x removed") << "0x120x3456" << 1.0 << std::optional(rgbOf(0x123456));
    QTest::newRow("two digits are not doubled") << "#ab" << 1.0 << std::optional(rgbOf(0x0000AB));
    // The text is a signed 64-bit number. -1 has all bits set, so its low 24 are FFFFFF; the
    // lowest value has only its top bit set, so they are 0.
    QTest::newRow("-1 is white") << "-1" << 1.0 << std::optional(rgbOf(0xFFFFFF));
    QTest::newRow("plus sign") << "+123456" << 1.0 << std::optional(rgbOf(0x123456));
    QTest::newRow("lowest 64-bit value") << "-8000000000000000" << 1.0 << std::optional(rgbOf(0));
    QTest::newRow("highest 64-bit value") << "7FFFFFFFFFFFFFFF" << 1.0 << std::optional(rgbOf(0xFFFFFF));
    QTest::newRow("transparency above 1") << "#000" << 1.5 << std::optional(rgbOf(0, 1));
    QTest::newRow("transparency below 0") << "#000" << -0.5 << std::optional(rgbOf(0, 0));
    QTest::newRow("leading space") << " #FFF" << 1.0 << none;
    QTest::newRow("trailing line break") << "#FFFFFF\n" << 1.0 << none;
    QTest::newRow("empty") << "" << 1.0 << none;
    QTest::newRow("# alone") << "#" << 1.0 << none;
    QTest::newRow("0x alone") << "0x" << 1.0 << none;
    QTest::newRow("minus alone") << "-" << 1.0 << none;
    QTest::newRow("plus alone") << "+" << 1.0 << none;
    QTest::newRow("stray letter") << "#12G" << 1.0 << none;
    QTest::newRow("two signs") << "+-12" << 1.0 << none;
    QTest::newRow("beyond 64 bits") << "8000000000000000" << 1.0 << none;
    QTest::newRow("below 64 bits") << "-8000000000000001" << 1.0 << none;
    QTest::newRow("non-ASCII digits") << QString::fromUtf8("\uFF11\uFF12\uFF13") << 1.0 << none;
}

void tst_Color::hexStringReading()
{
    QFETCH(QString, text);
    QFETCH(double, transparency);
    QFETCH(std::optional<Color>, expected);
    QCOMPARE(Color::fromHexString(text, transparency), expected);
}

void tst_Color::argbReading_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<std::optional<Color>>("expected");

    QTest::newRow("AARRGGBB") << "80FF0000" << std::optional(rgbOf(0xFF0000, 128 / 255.0));
    QTest::newRow("# and AARRGGBB") << "#80FF0000" << std::optional(rgbOf(0xFF0000, 128 / 255.0));
    QTest::newRow("0x and AARRGGBB") << "0x80FF0000" << std::optional(rgbOf(0xFF0000, 128 / 255.0));
    QTest::newRow("RGB") << "F00" << std::optional(rgbOf(0xFF0000));
    // Each of the four digits is doubled, alpha first: 8F00 becomes 88FF0000, and 0x88 is 136.
    QTest::newRow("ARGB") << "8F00" << std::optional(rgbOf(0xFF0000, 136 / 255.0));
    QTest::newRow("ARGB digits in place") << "1234" << std::optional(rgbOf(0x223344, 0x11 / 255.0));
    QTest::newRow("RRGGBB is opaque") << "FF0000" << std::optional(rgbOf(0xFF0000));
    QTest::newRow("five digits") << "12345" << std::optional(rgbOf(0x012345));
    // This reader does not remove an upper-case 0X, while fromHexString accepts it.
    QTest::newRow("upper-case 0X stays") << "0XFF0000" << std::optional<Color>();
    QTest::newRow("empty") << "" << std::optional<Color>();
    QTest::newRow("stray letter") << "#80FF000G" << std::optional<Color>();
}

void tst_Color::argbReading()
{
    QFETCH(QString, text);
    QFETCH(std::optional<Color>, expected);
    QCOMPARE(Color::fromArgbHexString(text), expected);
}

void tst_Color::integerConstructors()
{
    // Bits above the 24 colour bits are ignored, negative values included.
    QCOMPARE(Color::fromHex(0x80FF0000, 1), rgbOf(0xFF0000));
    QCOMPARE(Color::fromHex(-1, 0.25), rgbOf(0xFFFFFF, 0.25));
    QCOMPARE(Color::fromHex(0x123456, 2), rgbOf(0x123456, 1));

    // A channel outside 0 to 255 gives no colour, while a transparency outside 0 to 1 is pulled to
    // the nearer bound.
    QCOMPARE(Color::fromRGB(255, 128, 0, 1), std::optional(rgbOf(0xFF8000)));
    QCOMPARE(Color::fromRGB(0, 0, 0, 1.5), std::optional(rgbOf(0, 1)));
    QCOMPARE(Color::fromRGB(0, 0, 0, -0.5), std::optional(rgbOf(0, 0)));
    QCOMPARE(Color::fromRGB(256, 0, 0, 1), std::nullopt);
    QCOMPARE(Color::fromRGB(0, -1, 0, 1), std::nullopt);
    QCOMPARE(Color::fromRGB(0, 0, std::numeric_limits<qint64>::min(), 1), std::nullopt);
}

// hexString and uInt truncate, so a product v / 255.0 * 255 landing just below v would lose a
// step. The loop therefore runs red and green through all 256 values, and blue through 0 to 127.
void tst_Color::integerChannelsRoundTrip()
{
    for (int v = 0; v <= 255; ++v) {
        const Color color = *Color::fromRGB(v, 255 - v, v / 2, 1);
        QCOMPARE(color.rgbComponents(), (Vodoziriru::RGBComponents { v, 255 - v, v / 2 }));
        QCOMPARE(Color::fromHexString(color.hexString()), std::optional(color));
        QCOMPARE(Color::fromHex(color.uInt()), color);
    }
}

void tst_Color::hexForms_data()
{
    QTest::addColumn<Color>("color");
    QTest::addColumn<QString>("hex");
    QTest::addColumn<QString>("shortHex"); // empty: none
    QTest::addColumn<quint32>("uInt");

    // Channels are truncated, not rounded: 0.5 x 255 = 127.5 gives 7F.
    QTest::newRow("truncation") << Color::rgb(1, 0.5, 0) << "#FF7F00"
                                << "" << 0xFF7F00u;
    QTest::newRow("pairs repeat") << rgbOf(0xAABBCC) << "#AABBCC"
                                  << "#ABC" << 0xAABBCCu;
    QTest::newRow("pairs differ") << rgbOf(0xAABBCD) << "#AABBCD"
                                  << "" << 0xAABBCDu;
    QTest::newRow("digits") << rgbOf(0x123456) << "#123456"
                            << "" << 0x123456u;
    QTest::newRow("alpha is left out") << rgbOf(0x000000, 0.3) << "#000000"
                                       << "#000" << 0u;
    // 0.2 x 255 is 51, or 0x33, in each channel; the alpha of 0.5 leaves no trace.
    QTest::newRow("white and alpha") << Color::white(0.2, 0.5) << "#333333"
                                     << "#333" << 0x333333u;
    QTest::newRow("extended range pinned") << Color::rgb(1.5, -0.2, 0) << "#FF0000"
                                           << "#F00" << 0xFF0000u;
}

void tst_Color::hexForms()
{
    QFETCH(Color, color);
    QFETCH(QString, hex);
    QFETCH(QString, shortHex);
    QFETCH(quint32, uInt);
    QCOMPARE(color.hexString(), hex);
    QCOMPARE(color.shortHexString(), shortHex.isEmpty() ? std::nullopt : std::optional(shortHex));
    QCOMPARE(color.shortHexOrHexString(), shortHex.isEmpty() ? hex : shortHex);
    QCOMPARE(color.uInt(), uInt);
}

void tst_Color::rgbaReading_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<RGBA>("expected");

    QTest::newRow("RRGGBBAA trimmed") << " #ff000080\n" << RGBA { 1, 0, 0, 128 / 255.0 };
    QTest::newRow("RRGGBB") << "336699" << RGBA { 0x33 / 255.0, 0x66 / 255.0, 0x99 / 255.0, 1 };
    // The short form is not doubled as in fromHexString; it gives opaque black, the same result as
    // empty text.
    QTest::newRow("short form is black") << "#fff" << RGBA { 0, 0, 0, 1 };
    QTest::newRow("empty is black") << "" << RGBA { 0, 0, 0, 1 };
    QTest::newRow("nothing read") << "zz0000" << RGBA { 0, 0, 0, 1 };
    // Reading stops at the first z with the value 0x12, which fills only the lowest byte, blue.
    QTest::newRow("digits before a stray letter") << "12zz56" << RGBA { 0, 0, 0x12 / 255.0, 1 };
    // The prefix brings the length to eight, so the number is split as 00 12 34 56 with alpha
    // last, and red becomes 0.
    QTest::newRow("0x counts toward the length")
        << "0x123456" << RGBA { 0, 0x12 / 255.0, 0x34 / 255.0, 0x56 / 255.0 };
    QTest::newRow("space after # skipped") << "# fff00" << RGBA { 0x0F / 255.0, 1, 0, 1 };
}

void tst_Color::rgbaReading()
{
    QFETCH(QString, text);
    QFETCH(RGBA, expected);
    QCOMPARE(Vodoziriru::toRGBA(text), expected);
}

void tst_Color::jsonCoding()
{
    using Vodoziriru::DecodingErrorKind;

    // The JSON form rounds where hexString truncates.
    QCOMPARE(toJson(Color::rgb(1, 0.5, 0, 1)), QJsonValue("FF8000FF"));
    QCOMPARE(toJson(rgbOf(0x3B5998, 0.5)), QJsonValue("3B599880"));
    // A white colour becomes null, which fromJson rejects with valueNotFound below, so it does not
    // survive a round trip.
    QCOMPARE(toJson(Color::white(0.5, 1)), QJsonValue(QJsonValue::Null));
    QCOMPARE(toJson(Color::rgb(1.2, -0.1, 0, 2)), QJsonValue("FF0000FF"));

    Color decoded;
    QVERIFY(fromJson(QJsonValue("FF000080"), decoded));
    QCOMPARE(decoded, rgbOf(0xFF0000, 128 / 255.0));
    // An unreadable string still counts as success and replaces the earlier red with opaque black;
    // null and numbers are errors.
    QVERIFY(fromJson(QJsonValue("not a colour"), decoded));
    QCOMPARE(decoded, rgbOf(0));
    for (int v = 0; v <= 255; ++v) {
        // Multiplying by 0x010101 copies v into the three colour channels: 0x3B gives 0x3B3B3B.
        // With v as alpha too, all 256 values must survive the rounding.
        const Color color = rgbOf(quint32(v) * 0x010101, v / 255.0);
        QVERIFY(fromJson(toJson(color), decoded));
        QCOMPARE(decoded, color);
    }

    const auto kind = [](const QJsonValue &json) {
        Color out;
        const auto result = fromJson(json, out);
        return result ? std::nullopt : Vodoziriru::decodingErrorKind(result.error());
    };
    QCOMPARE(kind(QJsonValue::Null), std::optional(DecodingErrorKind::valueNotFound));
    QCOMPARE(kind(QJsonValue(12)), std::optional(DecodingErrorKind::typeMismatch));
}

void tst_Color::blend()
{
    const Color a = Color::rgb(0.2, 0.4, 0.6, 1);
    const Color b = Color::rgb(0.6, 0.8, 1.0, 0.5);
    // A weight of 0 returns the other colour unchanged. With both weights 0 the second colour is
    // the answer, as there is no sum to divide by.
    QCOMPARE(Color::blend(a, 1, b, 0), a);
    QCOMPARE(Color::blend(a, 0, b, 1), b);
    QCOMPARE(Color::blend(a, 0, b, 0), b);
    QVERIFY(nearlyEqual(Color::blend(a, 1, b, 1), Color::rgb(0.4, 0.6, 0.8, 0.75)));
    // Weights count by their share of the sum: 3 and 1 are 0.75 and 0.25, so red is 0.2 x 0.75 +
    // 0.6 x 0.25 = 0.3. Alpha is mixed the same way and does not scale the channels.
    QVERIFY(nearlyEqual(Color::blend(a, 3, b, 1), Color::rgb(0.3, 0.5, 0.7, 0.875)));
    // A white colour takes part with its white value in every channel.
    QVERIFY(nearlyEqual(
        Color::blend(Color::white(1, 1), 1, Color::rgb(0, 0, 0, 0), 1), Color::rgb(0.5, 0.5, 0.5, 0.5)));
}

void tst_Color::lightenAndDarken()
{
    const Color color = Color::rgb(0.9, 0.5, 0.1, 0.4);
    // Each direction is limited only at the end it moves towards: 0.9 + 0.2 stops at 1, and 0.1 -
    // 0.2 at 0. Alpha stays as it is.
    QVERIFY(nearlyEqual(color.lighten(0.2), Color::rgb(1, 0.7, 0.3, 0.4)));
    QVERIFY(nearlyEqual(color.darken(0.2), Color::rgb(0.7, 0.3, 0, 0.4)));
    // The amount is not clamped: a negative one moves the other way without a bound.
    QVERIFY(nearlyEqual(color.lighten(-0.5), Color::rgb(0.4, 0, -0.4, 0.4)));
    QVERIFY(nearlyEqual(color.darken(-0.5), Color::rgb(1.4, 1, 0.6, 0.4)));
    // nearlyEqual compares models too, so lightening a white colour has to give an RGB one.
    QVERIFY(nearlyEqual(Color::white(0.5, 1).lighten(0.25), Color::rgb(0.75, 0.75, 0.75, 1)));
}

void tst_Color::complementary()
{
    // Alpha is not carried over: the result is opaque.
    QCOMPARE(Color::rgb(1, 1, 1, 0.3).complementary(), Color::rgb(0, 0, 0, 1));
    QCOMPARE(Color::rgb(0, 0, 0, 0.3).complementary(), Color::rgb(1, 1, 1, 1));
    // 0.6 becomes 0.8, the square root of 1 - 0.6 x 0.6, where plain inversion would give 0.4.
    QVERIFY(nearlyEqual(Color::rgb(0.6, 0, 1).complementary(), Color::rgb(0.8, 1, 0)));
    QCOMPARE(Color::complementaryFor(Color::white(1, 0.5)), Color::rgb(0, 0, 0, 1));
}

void tst_Color::hsba_data()
{
    QTest::addColumn<Color>("color");
    QTest::addColumn<Vodoziriru::HSBAComponents>("expected");

    QTest::newRow("red") << Color::rgb(1, 0, 0, 0.5) << Vodoziriru::HSBAComponents { 0, 1, 1, 0.5 };
    QTest::newRow("cyan") << Color::rgb(0, 1, 1) << Vodoziriru::HSBAComponents { 0.5, 1, 1, 1 };
    // Hue is a fraction of the full circle. Magenta's 300 degrees are 5/6; measured back from red
    // they are -1/6, so a whole turn has to be added to avoid a negative hue.
    QTest::newRow("magenta wraps") << Color::rgb(1, 0, 1) << Vodoziriru::HSBAComponents { 5 / 6.0, 1, 1, 1 };
    QTest::newRow("half green") << Color::rgb(0.25, 0.5, 0.25)
                                << Vodoziriru::HSBAComponents { 1 / 3.0, 0.5, 0.5, 1 };
    // Equal channels have no hue, so 0 is used; black also gets saturation 0, where dividing by
    // the largest channel would fail.
    QTest::newRow("grey") << Color::white(0.4, 1) << Vodoziriru::HSBAComponents { 0, 0, 0.4, 1 };
    QTest::newRow("black") << Color::rgb(0, 0, 0) << Vodoziriru::HSBAComponents { 0, 0, 0, 1 };
}

void tst_Color::hsba()
{
    QFETCH(Color, color);
    QFETCH(Vodoziriru::HSBAComponents, expected);
    const auto actual = color.hsbaComponents();
    // QCOMPARE allows doubles a relative error, which shrinks to nothing at an expected 0 such as
    // the hue of red, so an absolute bound is used.
    QVERIFY(std::abs(actual.hue - expected.hue) < 1e-12);
    QVERIFY(std::abs(actual.saturation - expected.saturation) < 1e-12);
    QCOMPARE(actual.brightness, expected.brightness);
    QCOMPARE(actual.alpha, expected.alpha);
}

void tst_Color::qColorConversion()
{
    QCOMPARE(rgbOf(0x3B5998).toQColor(), QColor(0x3B, 0x59, 0x98));
    // QColor keeps 16 bits per channel, so an alpha of 0.5 and one of 128 can differ inside;
    // rgba() compares the 8-bit values.
    QCOMPARE(Color::white(1, 0.5).toQColor().rgba(), QColor(255, 255, 255, 128).rgba());
    QCOMPARE(Color::fromQColor(QColor()), std::nullopt);
    QCOMPARE(Color::fromQColor(QColor(Qt::red)), std::optional(Color::rgb(1, 0, 0, 1)));
    QCOMPARE(Color::fromQColor(QColor::fromHsv(120, 255, 255))->rgbComponents(),
        (Vodoziriru::RGBComponents { 0, 255, 0 }));
}

void tst_Color::randomColours()
{
    for (int i = 0; i < 32; ++i) {
        const Color color = Color::random();
        QCOMPARE(color.alpha(), 1.0);
        // The round trip holds only if the channels are multiples of 1/255, since hex text cannot
        // carry finer steps.
        QCOMPARE(Color::fromHexString(color.hexString()), std::optional(color));
    }
}

void tst_Color::numbersAndPoints()
{
    using namespace Vodoziriru;
    QCOMPARE(degreesToRadians(180), std::numbers::pi);
    QCOMPARE(radiansToDegrees(std::numbers::pi / 2), 90.0);
    QVERIFY(isPositive(0.1) && !isPositive(0) && !isPositive(-0.1));
    QVERIFY(isNegative(-0.1) && !isNegative(0) && !isNegative(0.1));
    QCOMPARE(truncatedInt(-2.7), qint64(-2));
    QCOMPARE(truncatedInt(2.7), qint64(2));
    // Converting NaN or an out-of-range double to an integer is undefined in C++, so these need
    // their own results: NaN gives 0, and large values stop at the limits of qint64.
    QCOMPARE(truncatedInt(std::numeric_limits<double>::quiet_NaN()), qint64(0));
    QCOMPARE(truncatedInt(1e30), std::numeric_limits<qint64>::max());
    QCOMPARE(truncatedInt(-1e30), std::numeric_limits<qint64>::min());
    QCOMPARE(distance(QPointF(1, 2), QPointF(4, 6)), 5.0);
    QCOMPARE(distance(QPointF(-1, -1), QPointF(-1, -1)), 0.0);
}

QTEST_GUILESS_MAIN(tst_Color)
#include "tst_Color.moc"
