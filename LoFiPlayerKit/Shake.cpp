/*
 * Evaluates a sine wave that is zero wherever `value` is a multiple of 1/shakesPerUnit.
 */
#include "LoFiPlayerKit/Shake.h"

#include <cmath>
#include <numbers>

namespace LoFiPlayerKit {

double shakeOffset(double amplitude, double shakesPerUnit, double value)
{
    return amplitude * std::sin(std::numbers::pi * shakesPerUnit * value);
}

} // namespace LoFiPlayerKit
