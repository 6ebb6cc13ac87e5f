/*
 * Evaluates a damped spring in closed form, so a position depends only on the elapsed time and not
 * on earlier calls. The damping fraction selects one of three solutions, and settlingDuration()
 * uses the same split.
 */
#include "MoreUI/Painting/Spring.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace MoreUI {

namespace {

constexpr double settleTolerance = 0.001;

double naturalFrequency(const Spring &spring)
{
    // The lower bound avoids a division by zero; a response of 0 or less becomes a nearly instant
    // spring.
    return 2 * std::numbers::pi / std::max(spring.response, 1e-6);
}

} // namespace

double Spring::value(double elapsed) const
{
    if (elapsed <= 0)
        return 0;
    const double w0 = naturalFrequency(*this);
    const double zeta = std::max(dampingFraction, 0.0);
    if (zeta < 1) {
        const double wd = w0 * std::sqrt(1 - zeta * zeta);
        const double decay = std::exp(-zeta * w0 * elapsed);
        return 1 - decay * (std::cos(wd * elapsed) + zeta * w0 / wd * std::sin(wd * elapsed));
    }
    // Kept apart because both roots below coincide at 1 and r2 - r1 would be 0.
    if (zeta == 1)
        return 1 - std::exp(-w0 * elapsed) * (1 + w0 * elapsed);
    const double root = std::sqrt(zeta * zeta - 1);
    const double r1 = -w0 * (zeta - root);
    const double r2 = -w0 * (zeta + root);
    return 1 - (r2 * std::exp(r1 * elapsed) - r1 * std::exp(r2 * elapsed)) / (r2 - r1);
}

double Spring::settlingDuration() const
{
    const double w0 = naturalFrequency(*this);
    const double zeta = std::max(dampingFraction, 0.0);
    // An undamped spring rings for ever.
    if (zeta <= 0)
        return INFINITY;
    if (zeta < 1) {
        // The distance from 1 never exceeds the decay envelope times this amplitude.
        const double wd = w0 * std::sqrt(1 - zeta * zeta);
        const double amplitude = std::hypot(1.0, zeta * w0 / wd);
        // Solves amplitude * exp(-zeta * w0 * t) = 0.001 for t. The defaults give an amplitude of
        // about 1.77 and a duration of about 0.72 s.
        return std::log(amplitude / settleTolerance) / (zeta * w0);
    }
    // Critically and over-damped springs approach 1 monotonically: search for the crossing.
    double low = 0;
    double high = 1 / w0;
    while (1 - value(high) > settleTolerance)
        high *= 2;
    for (int i = 0; i < 50; ++i) {
        const double mid = (low + high) / 2;
        (1 - value(mid) > settleTolerance ? low : high) = mid;
    }
    // `high` has met the tolerance throughout the search and `low` has not.
    return high;
}

} // namespace MoreUI
