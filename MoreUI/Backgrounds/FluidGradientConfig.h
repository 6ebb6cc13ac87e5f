#pragma once

#include <QColor>

#include <vector>

namespace MoreUI {

// What a fluid gradient shows: one base blob per colour of `blobs`, one
// highlight blob per colour of `highlights` blended over them, how fast they
// drift and how strongly the whole is blurred.
struct FluidGradientConfig
{
    std::vector<QColor> blobs;
    std::vector<QColor> highlights;
    double speed; // a tenth of the speed given to the constructor
    double blur; // the blur radius is the view's shorter side raised to this power

    FluidGradientConfig(std::vector<QColor> blobs, std::vector<QColor> highlights, double speed, double blur)
        : blobs(std::move(blobs))
        , highlights(std::move(highlights))
        , speed(speed / 10)
        , blur(blur)
    { }
};

} // namespace MoreUI
