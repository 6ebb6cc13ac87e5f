#pragma once

#include <QString>

namespace Vodoziriru {

// Byte counts as people read file sizes: decimal units, whole kilobytes, one
// decimal for megabytes and two from gigabytes up, "Zero KB" for nothing.
class ByteCountFormatter
{
public:
    static QString fileString(qint64 bytes);
    static QString fileString(quint64 bytes);
};

} // namespace Vodoziriru
