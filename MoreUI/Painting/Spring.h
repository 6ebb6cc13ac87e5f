#pragma once

namespace MoreUI {

// A damped spring of unit mass pulled from 0 towards 1, described the way the
// design describes its animations: `response` is the period of the undamped
// oscillation in seconds, `dampingFraction` the ratio to critical damping
// (below 1 it overshoots and rings, 1 settles fastest without overshoot).
// `blendDuration` is kept for callers that pass it; a new target starts from
// the value shown at that moment either way.
struct Spring
{
    double response = 0.5;
    double dampingFraction = 0.825;
    double blendDuration = 0;

    // Position after `elapsed` seconds, starting at rest at 0.
    double value(double elapsed) const;
    // The first time after which the position stays within 0.001 of 1.
    double settlingDuration() const;
};

} // namespace MoreUI
