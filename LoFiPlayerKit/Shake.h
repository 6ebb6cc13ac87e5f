#pragma once

namespace LoFiPlayerKit {

// The horizontal displacement of a shaking view: amplitude x sin(pi x
// shakesPerUnit x value). With two shakes per unit, each step of `value` from
// one whole number to the next is one full back-and-forth, resting at 0.
double shakeOffset(double amplitude, double shakesPerUnit, double value);

} // namespace LoFiPlayerKit
