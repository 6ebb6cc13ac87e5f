#pragma once

#include <QColor>

namespace MoreUI {

// The platform's standard named colours that the views use as they stand.
struct SystemColors
{
    static QColor gray() { return QColor(142, 142, 147); }
    static QColor red() { return QColor(255, 59, 48); }
    // The label colours text and symbols are drawn in, by light or dark drawing.
    static QColor primaryLabel(bool dark) { return dark ? QColor(255, 255, 255, 217) : QColor(0, 0, 0, 217); }
    static QColor secondaryLabel(bool dark)
    {
        return dark ? QColor(235, 235, 245, 153) : QColor(60, 60, 67, 153);
    }
};

} // namespace MoreUI
