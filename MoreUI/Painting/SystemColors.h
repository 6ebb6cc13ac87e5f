#pragma once

#include <QColor>

namespace MoreUI {

// The platform's standard named colours that the views use as they stand.
struct SystemColors
{
    static QColor gray() { return QColor(142, 142, 147); }
    static QColor red() { return QColor(255, 59, 48); }
    static QColor yellow() { return QColor(255, 204, 0); }
    static QColor green() { return QColor(52, 199, 89); }
    static QColor cyan(bool dark) { return dark ? QColor(100, 210, 255) : QColor(50, 173, 230); }
    // The label colours text and symbols are drawn in, by light or dark drawing.
    static QColor primaryLabel(bool dark) { return dark ? QColor(255, 255, 255, 217) : QColor(0, 0, 0, 217); }
    static QColor secondaryLabel(bool dark)
    {
        return dark ? QColor(235, 235, 245, 153) : QColor(60, 60, 67, 153);
    }
    // Hairlines between areas, and the faint label colour that marks a focused box.
    static QColor separator(bool dark) { return dark ? QColor(255, 255, 255, 26) : QColor(0, 0, 0, 26); }
    static QColor quaternaryLabel(bool dark) { return dark ? QColor(255, 255, 255, 64) : QColor(0, 0, 0, 64); }
    // The ring round the control that has the keyboard focus.
    static QColor keyboardFocusIndicator(bool dark)
    {
        return dark ? QColor(26, 169, 255, 217) : QColor(0, 103, 244, 191);
    }
    // Behind selected content that does not have the focus.
    static QColor unemphasizedSelectedContentBackground(bool dark)
    {
        return dark ? QColor(70, 70, 70) : QColor(220, 220, 220);
    }
};

} // namespace MoreUI
