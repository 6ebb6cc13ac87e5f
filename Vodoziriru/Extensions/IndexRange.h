#pragma once

#include <QtGlobal>

namespace Vodoziriru {

// A half-open range of integers, lowerBound up to but not including
// upperBound. Callers keep lowerBound <= upperBound.
struct IndexRange
{
    qsizetype lowerBound = 0;
    qsizetype upperBound = 0;

    qsizetype count() const { return upperBound - lowerBound; }
    bool isEmpty() const { return upperBound <= lowerBound; }
    bool operator==(const IndexRange &) const = default;
};

} // namespace Vodoziriru
