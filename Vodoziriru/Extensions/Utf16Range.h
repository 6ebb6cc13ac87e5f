#pragma once

#include <QtGlobal>

namespace Vodoziriru {

// A location and a length, in the UTF-16 code units that QString counts unless
// the operation taking it says otherwise.
struct Utf16Range
{
    qsizetype location = 0;
    qsizetype length = 0;

    qsizetype end() const { return location + length; }
    bool operator==(const Utf16Range &) const = default;
};

} // namespace Vodoziriru
