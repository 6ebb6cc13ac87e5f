#pragma once

#include "MoreUI/Painting/ColorScheme.h"

#include <QColor>
#include <QPainter>

#include <optional>
#include <span>

namespace MoreUI {

// Eleven intensity levels of a blended grey tint, from no effect (zero) to
// the strongest (one). The level indexes a table of white levels.
enum class Blender { zero, lvl_1, lvl_2, lvl_3, lvl_4, lvl_5, lvl_6, lvl_7, lvl_8, lvl_9, one };

// The level with that raw value; none outside 0...10.
std::optional<Blender> blenderFromRawValue(int rawValue);
// The level lowered by `steps` (none: unchanged); below zero stays at zero,
// and a result above `one` leaves the level as it was.
Blender decrement(Blender level, std::optional<int> steps);

// A table of white levels with the blend mode its greys are composited with.
class BlenderInstance
{
public:
    virtual ~BlenderInstance() = default;
    virtual std::span<const double> values() const = 0;
    virtual QPainter::CompositionMode mode() const = 0;

    // The white of the level's entry. A table shorter than eleven entries
    // gives its last entry for the levels it lacks (black when it is empty).
    QColor color(Blender level) const;
};

// Colour burn over a table falling from white to black: darkens the backdrop.
class BlenderBurn final : public BlenderInstance
{
public:
    std::span<const double> values() const override;
    QPainter::CompositionMode mode() const override { return QPainter::CompositionMode_ColorBurn; }
};

// Colour dodge over a table rising from black to white: lightens the backdrop.
class BlenderDodge final : public BlenderInstance
{
public:
    std::span<const double> values() const override;
    QPainter::CompositionMode mode() const override { return QPainter::CompositionMode_ColorDodge; }
};

// The grey of a level for a colour scheme: the burn table in light, the dodge
// table in dark, and the blend mode that goes with it.
QColor blenderGrey(ColorScheme scheme, Blender level);
// The grey between two neighbouring levels, for a level that is animating
// from one to the next; clamped to zero...one.
QColor blenderGrey(ColorScheme scheme, double level);
QPainter::CompositionMode blenderMode(ColorScheme scheme);
const BlenderInstance &blenderFor(ColorScheme scheme);

} // namespace MoreUI
