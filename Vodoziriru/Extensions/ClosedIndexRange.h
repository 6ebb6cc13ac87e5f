#pragma once

#include <QtGlobal>

namespace Vodoziriru {

// A closed range of integers, lowerBound through upperBound, both included.
// Callers keep lowerBound <= upperBound.
struct ClosedIndexRange
{
    qsizetype lowerBound = 0;
    qsizetype upperBound = 0;

    bool operator==(const ClosedIndexRange &) const = default;
};

} // namespace Vodoziriru
