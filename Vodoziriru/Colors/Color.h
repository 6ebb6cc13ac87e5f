#pragma once

#include "Vodoziriru/Extensions/Error.h"

#include <QColor>
#include <QJsonValue>
#include <QString>

#include <array>
#include <optional>
#include <span>

namespace Vodoziriru {

// The integer channels of a colour, each its channel times 255 truncated toward zero.
struct RGBComponents
{
    int red = 0;
    int green = 0;
    int blue = 0;

    bool operator==(const RGBComponents &) const = default;
};

// The red, green and blue channels of a colour as they stand.
struct CGFloatComponents
{
    double red = 0;
    double green = 0;
    double blue = 0;

    bool operator==(const CGFloatComponents &) const = default;
};

// Hue (a fraction of the full turn), saturation, brightness and alpha, each in 0...1.
struct HSBAComponents
{
    double hue = 0;
    double saturation = 0;
    double brightness = 0;
    double alpha = 0;

    bool operator==(const HSBAComponents &) const = default;
};

// The four channels read from an RRGGBBAA or RRGGBB text.
struct RGBA
{
    double r = 0;
    double g = 0;
    double b = 0;
    double alpha = 1;

    bool operator==(const RGBA &) const = default;
};

// A colour as the framework keeps it: double-precision channels in 0...1 (so that
// integer channels survive a round trip exactly, which QColor's 16-bit storage
// does not guarantee), either red, green, blue and alpha in sRGB or white and alpha
// in a grey space. Components are used as they stand, never converted between
// the two forms, except where an operation says so. Convert with toQColor() to paint.
class Color
{
public:
    // How the components are laid out: four (red, green, blue, alpha) or two (white, alpha).
    enum class Model { rgb, white };

    struct Social;
    struct Material;
    struct CSS;
    struct FlatUI;

    constexpr Color() = default;

    // colorWithRed:green:blue:alpha:, the channels taken as given.
    static constexpr Color rgb(double red, double green, double blue, double alpha = 1)
    {
        return Color(Model::rgb, { red, green, blue, alpha });
    }
    // A colour of a grey space: white and alpha.
    static constexpr Color white(double level, double alpha = 1)
    {
        return Color(Model::white, { level, alpha, 0, 0 });
    }
    // An opaque colour of the integer channels of 0xRRGGBB, each / 255.
    static constexpr Color rgb24(quint32 rrggbb)
    {
        return rgb(((rrggbb >> 16) & 0xFF) / 255.0, ((rrggbb >> 8) & 0xFF) / 255.0, (rrggbb & 0xFF) / 255.0);
    }

    // The low 24 bits of `hex` as 0xRRGGBB; alpha `transparency` clamped to 0...1.
    static Color fromHex(qint64 hex, double transparency = 1);
    // "#RRGGBB", "#RGB", "0xRRGGBB", "RRGGBB" and the like; no colour when the text does not read.
    static std::optional<Color> fromHexString(const QString &hexString, double transparency = 1);
    // "AARRGGBB", "RRGGBB", "ARGB" or "RGB", each with "#" or "0x" allowed; alpha only from eight digits.
    static std::optional<Color> fromArgbHexString(const QString &argbHexString);
    // No colour when a channel lies outside 0-255.
    static std::optional<Color> fromRGB(qint64 red, qint64 green, qint64 blue, double transparency = 1);
    // The complement of a colour, as complementary().
    static Color complementaryFor(const Color &color) { return color.complementary(); }
    // The colour a QColor stands for; no colour for an invalid QColor.
    static std::optional<Color> fromQColor(const QColor &color);
    // An opaque colour with red, green and blue each drawn uniformly from 0-255.
    static Color random();
    // The mix of two colours weighted by their intensities; either colour alone
    // when the other's weight is not positive.
    static Color blend(const Color &color1, double intensity1, const Color &with, double intensity2);

    Model model() const { return m_model; }
    // The components in the colour's own layout: four for rgb, two for white.
    std::span<const double> components() const
    {
        return std::span<const double>(m_components.data(), m_model == Model::rgb ? 4 : 2);
    }

    // "#RRGGBB" with upper-case digits from the integer channels.
    QString hexString() const;
    // "#RGB" when each pair of hexString's digits repeats, otherwise no value.
    std::optional<QString> shortHexString() const;
    QString shortHexOrHexString() const;
    // 0xRRGGBB from the integer channels.
    quint32 uInt() const;
    RGBComponents rgbComponents() const;
    CGFloatComponents cgFloatComponents() const;
    HSBAComponents hsbaComponents() const;
    double alpha() const { return m_model == Model::rgb ? m_components[3] : m_components[1]; }
    // Each of red, green and blue c becomes sqrt(1 - c^2); always opaque.
    Color complementary() const;
    // Red, green and blue raised by `by`, capped at 1; alpha kept.
    Color lighten(double by) const;
    // Red, green and blue lowered by `by`, floored at 0; alpha kept.
    Color darken(double by) const;

    QColor toQColor() const;

    bool operator==(const Color &) const = default;

private:
    constexpr Color(Model model, std::array<double, 4> components)
        : m_model(model)
        , m_components(components)
    { }

    Model m_model = Model::rgb;
    std::array<double, 4> m_components { 0, 0, 0, 1 }; // a white colour uses the first two
};

// The channels of an "RRGGBBAA" or "RRGGBB" text, "#" and surrounding white space
// allowed; any other length gives opaque black. Never fails.
RGBA toRGBA(const QString &text);

// A colour's JSON form: "RRGGBBAA" with rounded channels, or null for a colour
// that is not held as red, green and blue.
QJsonValue toJson(const Color &color);
// Reads the JSON text by toRGBA() into an sRGB colour.
Result<void> fromJson(const QJsonValue &json, Color &out);

} // namespace Vodoziriru
