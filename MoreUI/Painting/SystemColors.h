#pragma once

#include <QColor>

namespace MoreUI {

// The platform's standard named colours that the views use as they stand.
struct SystemColors
{
    static QColor gray() { return QColor(142, 142, 147); }
    static QColor red() { return QColor(255, 59, 48); }
};

} // namespace MoreUI
