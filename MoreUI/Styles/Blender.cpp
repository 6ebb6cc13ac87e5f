/*
 * Turns a level and a colour scheme into an opaque grey and the composition mode to paint it with.
 * blenderFor() picks the dodge table for the dark scheme and the burn table otherwise. As the
 * level rises, the burn greys fall from white to black and the dodge greys climb from black to
 * white.
 */
#include "MoreUI/Styles/Blender.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace MoreUI {

namespace {

constexpr std::array<double, 11> burnValues { 1.0, 0.75, 0.5, 0.44, 0.33, 0.25, 0.19, 0.14, 0.11, 0.08, 0.0 };
constexpr std::array<double, 11> dodgeValues { 0.0, 0.2, 0.36, 0.49, 0.59, 0.67, 0.74, 0.79, 0.83, 0.86,
    1.0 };

} // namespace

std::optional<Blender> blenderFromRawValue(int rawValue)
{
    if (rawValue < 0 || rawValue > int(Blender::one))
        return std::nullopt;
    return Blender(rawValue);
}

Blender decrement(Blender level, std::optional<int> steps)
{
    if (!steps)
        return level;
    // Wide enough for any step count: no step overflows.
    const qint64 lowered = qint64(level) - qint64(*steps);
    // More steps than the level has end at zero.
    if (lowered < 0)
        return Blender::zero;
    // Negative steps raise the level; a raise past the top is dropped whole and the level stays as
    // it was, not at the top.
    if (lowered > qint64(Blender::one))
        return level;
    return blenderFromRawValue(int(lowered)).value_or(level);
}

QColor BlenderInstance::color(Blender level) const
{
    const std::span<const double> table = values();
    if (table.empty())
        return QColor::fromRgbF(0, 0, 0);
    // A level beyond the table takes its last entry.
    const double white = table[std::min(size_t(level), table.size() - 1)];
    return QColor::fromRgbF(float(white), float(white), float(white));
}

std::span<const double> BlenderBurn::values() const
{
    return burnValues;
}

std::span<const double> BlenderDodge::values() const
{
    return dodgeValues;
}

const BlenderInstance &blenderFor(ColorScheme scheme)
{
    // Both are built once and live until the program ends, so the returned reference stays valid.
    static const BlenderBurn burn;
    static const BlenderDodge dodge;
    if (scheme == ColorScheme::dark)
        return dodge;
    return burn;
}

QColor blenderGrey(ColorScheme scheme, Blender level)
{
    return blenderFor(scheme).color(level);
}

// Blends linearly between the two neighbouring entries: a burn level of 1.5 lies halfway between
// 0.75 and 0.5 and gives about 0.625.
QColor blenderGrey(ColorScheme scheme, double level)
{
    const double clamped = std::clamp(level, 0.0, double(Blender::one));
    const int below = int(std::floor(clamped));
    const double t = clamped - below;
    const double low = blenderGrey(scheme, Blender(below)).redF();
    // At the top level there is no entry above, so the cap makes both ends the same.
    const double high = blenderGrey(scheme, Blender(std::min(below + 1, int(Blender::one)))).redF();
    const double white = low + (high - low) * t;
    return QColor::fromRgbF(float(white), float(white), float(white));
}

QPainter::CompositionMode blenderMode(ColorScheme scheme)
{
    return blenderFor(scheme).mode();
}

} // namespace MoreUI
