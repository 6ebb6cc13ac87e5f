#pragma once

#include <QColor>

#include <optional>

namespace MoreUI {

// How a wheel picker looks: the height of a row (the picker is seven rows
// high), and whether and how the band marking the middle row is drawn.
struct KavWheelConfig
{
    double itemHeight = 24;
    bool selectionEnabled = true;
    std::optional<QColor> selectionColor; // none: the system's unemphasized selection colour
    bool selectionIsOverlay = false; // over the rows, else behind them
};

} // namespace MoreUI
