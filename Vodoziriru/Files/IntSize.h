#pragma once

#include <QtGlobal>

namespace Vodoziriru {

// A size in pixels.
struct IntSize
{
    qint64 width = 0;
    qint64 height = 0;

    bool operator==(const IntSize &) const = default;
};

} // namespace Vodoziriru
