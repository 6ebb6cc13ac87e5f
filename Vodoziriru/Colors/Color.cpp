/*
 * Builds colours from numbers, hex text, QColor and JSON, derives new colours from existing ones,
 * and writes them back out. Incoming hex digits end up as one integer whose bytes are each divided
 * by 255. On the way out, most operations first call channelsOf(), which lets them treat both
 * colour models alike, so their results are in the rgb model even for a grey input. Text and
 * integer output then passes through integerChannel(), while toJson() reads the components itself
 * and rounds instead of truncating.
 */
#include "Vodoziriru/Colors/Color.h"

#include "Vodoziriru/Extensions/CharacterBoundaries.h"
#include "Vodoziriru/Extensions/JsonCoding.h"

#include <QRandomGenerator>

#include <algorithm>
#include <cmath>
#include <limits>

namespace Vodoziriru {

namespace {

// Limits a caller's transparency: 1.7 becomes 1 and -0.2 becomes 0.
double clampedUnit(double value)
{
    return std::min(std::max(value, 0.0), 1.0);
}

// Red, green and blue as they stand; a white colour repeats its white value.
CGFloatComponents channelsOf(const Color &color)
{
    // The span points into the colour itself, so it may be used only while that colour is alive.
    const auto c = color.components();
    if (color.model() == Color::Model::rgb)
        return { c[0], c[1], c[2] };
    // In the white layout index 1 is alpha, so it must not be read as green.
    return { c[0], c[0], c[0] };
}

// A channel times 255, truncated toward zero. Values outside 0...1 (and NaN) are
// pinned to 0-255 so that every text and integer form stays well formed.
int integerChannel(double channel)
{
    const double scaled = channel * 255;
    // Written as a negated test because comparisons with NaN are false; this way NaN takes the
    // zero branch too.
    if (!(scaled > 0))
        return 0;
    // This has to come before the cast, since converting a double that doesn't fit an int is
    // undefined.
    if (scaled >= 255)
        return 255;
    // A channel of 0.5 scales to 127.5 and gives 127.
    return static_cast<int>(scaled);
}

int hexDigitValue(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= '0' && u <= '9')
        return u - '0';
    if (u >= 'a' && u <= 'f')
        return u - 'a' + 10;
    if (u >= 'A' && u <= 'F')
        return u - 'A' + 10;
    return -1;
}

// A signed 64-bit integer in base 16: an optional sign, then one or more hex
// digits and nothing else; no value when the text is anything more or the number
// does not fit.
std::optional<qint64> parseHexInt64(QStringView text)
{
    bool negative = false;
    if (!text.isEmpty() && (text.front() == u'+' || text.front() == u'-')) {
        negative = text.front() == u'-';
        text = text.sliced(1);
    }
    if (text.isEmpty())
        return std::nullopt;
    // The negative side reaches one further: 2^63 against 2^63 - 1.
    const quint64 limit = negative ? quint64(std::numeric_limits<qint64>::max()) + 1
                                   : quint64(std::numeric_limits<qint64>::max());
    quint64 magnitude = 0;
    for (QChar c : text) {
        const int digit = hexDigitValue(c);
        // Tests magnitude * 16 + digit <= limit without computing it, so the product can't wrap.
        // The digit test comes first because -1 must not enter the subtraction.
        if (digit < 0 || magnitude > (limit - digit) / 16)
            return std::nullopt;
        magnitude = magnitude * 16 + digit;
    }
    // The negation is done unsigned, so a magnitude of 2^63 becomes the smallest qint64 without
    // signed overflow.
    return negative ? qint64(0 - magnitude) : qint64(magnitude);
}

// "abc" becomes "aabbcc".
QString doubledCharacters(QStringView text)
{
    QString doubled;
    doubled.reserve(text.size() * 2);
    for (QChar c : text) {
        doubled.append(c);
        doubled.append(c);
    }
    return doubled;
}

Color colorOfLow24Bits(quint64 value, double alpha)
{
    // Bits above the low 24 are dropped and alpha is taken as given. For 0xFF8000 the channels are
    // 1, 128/255 (about 0.502) and 0.
    return Color::rgb(
        ((value >> 16) & 0xFF) / 255.0, ((value >> 8) & 0xFF) / 255.0, (value & 0xFF) / 255.0, alpha);
}

// A hexadecimal number as a text scanner reads it: leading white space skipped,
// an optional "0x" or "0X", then as many hex digits as follow. 0 when no digit is
// read; a value too large for 64 bits saturates.
quint64 scanHexNumber(QStringView text)
{
    qsizetype i = 0;
    while (i < text.size() && text[i].isSpace())
        ++i;
    const QStringView rest = text.sliced(i);
    // The prefix is skipped only if a hex digit follows it. Otherwise the 0 is read as a digit and
    // the scan stops at the x.
    if (rest.size() > 2 && rest.startsWith(u"0x", Qt::CaseInsensitive) && hexDigitValue(rest[2]) >= 0)
        i += 2;
    quint64 value = 0;
    bool overflow = false;
    for (; i < text.size(); ++i) {
        const int digit = hexDigitValue(text[i]);
        if (digit < 0)
            break;
        // The scan goes on after an overflow; the wrapped value no longer matters because the flag
        // decides the result.
        if (value > (std::numeric_limits<quint64>::max() - digit) / 16)
            overflow = true;
        value = value * 16 + digit;
    }
    return overflow ? std::numeric_limits<quint64>::max() : value;
}

} // namespace

Color Color::fromHex(qint64 hex, double transparency)
{
    // A negative number is used by its bit pattern, so -1 gives white.
    return colorOfLow24Bits(quint64(hex), clampedUnit(transparency));
}

std::optional<Color> Color::fromHexString(const QString &hexString, double transparency)
{
    QString working;
    const QString lower = hexString.toLower();
    if (lower.startsWith(u"0x"))
        working = QString(lower).remove(QStringLiteral("0x"));
    else if (hexString.startsWith(u'#'))
        working = QString(hexString).remove(u'#');
    else
        working = hexString;
    // The prefix must be gone before counting. "#F80" is then three characters and becomes
    // "FF8800"; other lengths are read as they stand, so "12" is 0x000012.
    if (characterCount(working) == 3)
        working = doubledCharacters(working);
    const auto value = parseHexInt64(working);
    if (!value)
        return std::nullopt;
    return colorOfLow24Bits(quint64(*value), clampedUnit(transparency));
}

std::optional<Color> Color::fromArgbHexString(const QString &argbHexString)
{
    QString working = QString(argbHexString).remove(QStringLiteral("0x")).remove(u'#');
    if (characterCount(working) <= 4)
        working = doubledCharacters(working);
    const auto value = parseHexInt64(working);
    if (!value)
        return std::nullopt;
    const quint64 bits = quint64(*value);
    // Counted after doubling, so "8F80" becomes "88FF8800" and does carry an alpha, 0x88 / 255,
    // about 0.533. A six-digit text stays opaque.
    const double alpha = characterCount(working) == 8 ? ((bits >> 24) & 0xFF) / 255.0 : 1.0;
    return colorOfLow24Bits(bits, alpha);
}

std::optional<Color> Color::fromRGB(qint64 red, qint64 green, qint64 blue, double transparency)
{
    // Channels out of range are refused, whereas the transparency is clamped.
    const auto inRange = [](qint64 v) { return v >= 0 && v <= 255; };
    if (!inRange(red) || !inRange(green) || !inRange(blue))
        return std::nullopt;
    return rgb(red / 255.0, green / 255.0, blue / 255.0, clampedUnit(transparency));
}

std::optional<Color> Color::fromQColor(const QColor &color)
{
    if (!color.isValid())
        return std::nullopt;
    return rgb(color.redF(), color.greenF(), color.blueF(), color.alphaF());
}

Color Color::random()
{
    auto *generator = QRandomGenerator::system();
    // The upper bound of bounded() is excluded, so the draw is 0 to 255 and both 0 and 1 can
    // occur.
    const auto channel = [generator] { return generator->bounded(256) / 255.0; };
    const double red = channel();
    const double green = channel();
    const double blue = channel();
    return rgb(red, green, blue);
}

Color Color::blend(const Color &color1, double intensity1, const Color &with, double intensity2)
{
    const double sum = intensity1 + intensity2;
    const double w1 = intensity1 / sum;
    // With both intensities 0 the division gives NaN; the negated test catches it and the second
    // colour is returned.
    if (!(w1 > 0))
        return with;
    const double w2 = intensity2 / sum;
    if (!(w2 > 0))
        return color1;
    const auto c1 = channelsOf(color1);
    const auto c2 = channelsOf(with);
    // Intensities 1 and 3 give weights 0.25 and 0.75, so reds of 1 and 0 mix to 0.25. Alpha is
    // weighted in the same way.
    return rgb(w1 * c1.red + w2 * c2.red, w1 * c1.green + w2 * c2.green, w1 * c1.blue + w2 * c2.blue,
        w1 * color1.alpha() + w2 * with.alpha());
}

QString Color::hexString() const
{
    const auto c = rgbComponents();
    return QString::asprintf("#%02X%02X%02X", c.red, c.green, c.blue);
}

std::optional<QString> Color::shortHexString() const
{
    const QString hex = hexString();
    // Fixed indexes work because hexString() has seven characters, each channel being pinned to
    // two digits. "#FF8800" shortens to "#F80".
    if (hex[1] != hex[2] || hex[3] != hex[4] || hex[5] != hex[6])
        return std::nullopt;
    const QChar digits[] = { u'#', hex[1], hex[3], hex[5] };
    return QString(digits, 4);
}

QString Color::shortHexOrHexString() const
{
    return shortHexString().value_or(hexString());
}

quint32 Color::uInt() const
{
    const auto c = rgbComponents();
    // Each channel fits in eight bits, so the sums don't carry into one another.
    return (quint32(c.red) << 16) + (quint32(c.green) << 8) + quint32(c.blue);
}

RGBComponents Color::rgbComponents() const
{
    const auto c = channelsOf(*this);
    return { integerChannel(c.red), integerChannel(c.green), integerChannel(c.blue) };
}

CGFloatComponents Color::cgFloatComponents() const
{
    return channelsOf(*this);
}

HSBAComponents Color::hsbaComponents() const
{
    const auto [r, g, b] = channelsOf(*this);
    const double max = std::max({ r, g, b });
    const double min = std::min({ r, g, b });
    const double delta = max - min;
    double hue = 0;
    if (delta > 0) {
        // Exact comparison is fine here, as max is a copy of one of the three channels.
        if (max == r)
            hue = (g - b) / delta;
        else if (max == g)
            hue = 2 + (b - r) / delta;
        else
            hue = 4 + (r - g) / delta;
        // The hue so far counts sixths of the circle. (1, 0.5, 0) gives 0.5 / 6, about 0.083; (1,
        // 0, 0.5) gives about -0.083, which wraps to 0.917.
        hue /= 6;
        if (hue < 0)
            hue += 1;
    }
    // Black has max 0, so the division is avoided.
    const double saturation = max > 0 ? delta / max : 0;
    return { hue, saturation, max, alpha() };
}

Color Color::complementary() const
{
    const auto c = channelsOf(*this);
    const auto complement = [](double channel) {
        const double scaled = 255 * channel;
        // 65025 is 255 squared. A channel of 0.6 scales to 153, the root of 65025 - 23409 is 204,
        // and the result is 0.8.
        return std::sqrt(65025 - scaled * scaled) / 255;
    };
    return rgb(complement(c.red), complement(c.green), complement(c.blue), 1);
}

Color Color::lighten(double by) const
{
    const auto c = channelsOf(*this);
    // Lightening (0.5, 0.9, 0) by 0.2 gives (0.7, 1, 0.2). What the cap cuts off is lost, so
    // darkening by 0.2 gives 0.8 for green, not 0.9.
    return rgb(std::min(c.red + by, 1.0), std::min(c.green + by, 1.0), std::min(c.blue + by, 1.0), alpha());
}

Color Color::darken(double by) const
{
    const auto c = channelsOf(*this);
    return rgb(std::max(c.red - by, 0.0), std::max(c.green - by, 0.0), std::max(c.blue - by, 0.0), alpha());
}

QColor Color::toQColor() const
{
    const auto c = channelsOf(*this);
    return QColor::fromRgbF(float(c.red), float(c.green), float(c.blue), float(alpha()));
}

RGBA toRGBA(const QString &text)
{
    const QString working = text.trimmed().remove(u'#');
    const qsizetype n = characterCount(working);
    const quint64 value = scanHexNumber(working);
    const auto byteAt = [value](int shift) { return ((value >> shift) & 0xFF) / 255.0; };
    // Alpha is the last byte here, unlike the leading alpha of fromArgbHexString(). Three-digit
    // shorthand isn't expanded and falls through to opaque black.
    if (n == 8)
        return { byteAt(24), byteAt(16), byteAt(8), byteAt(0) };
    if (n == 6)
        return { byteAt(16), byteAt(8), byteAt(0), 1 };
    return { 0, 0, 0, 1 };
}

QJsonValue toJson(const Color &color)
{
    if (color.model() != Color::Model::rgb)
        return QJsonValue::Null;
    const auto c = color.components();
    // Rounded in single precision, halves away from zero; out-of-range channels pinned to 0-255.
    const auto channel = [](double component) {
        // The long literals match the type of lroundf(), which the lambda's single return type and
        // the %lX format both need.
        if (!(component > 0))
            return 0L;
        if (component >= 1)
            return 255L;
        // 0.5 becomes 128, written "80", where hexString() writes "7F".
        return std::lroundf(float(component) * 255.0f);
    };
    return QString::asprintf(
        "%02lX%02lX%02lX%02lX", channel(c[0]), channel(c[1]), channel(c[2]), channel(c[3]));
}

Result<void> fromJson(const QJsonValue &json, Color &out)
{
    QString text;
    // On failure the error is passed on and out keeps its old value. Once a text is read the call
    // succeeds, even if its length makes toRGBA() fall back to black.
    if (auto read = fromJson(json, text); !read)
        return read;
    const RGBA channels = toRGBA(text);
    out = Color::rgb(channels.r, channels.g, channels.b, channels.alpha);
    return {};
}

} // namespace Vodoziriru
