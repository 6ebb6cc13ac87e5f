#pragma once

#include "MoreUI/Painting/ColorScheme.h"

#include <QColor>

namespace MoreUI {

// The translucent materials a background can show, with the platform's raw values.
enum class Material {
    selection = 4,
    menu = 5,
    sidebar = 7,
    headerView = 10,
    hudWindow = 13,
    fullScreenUI = 15,
    toolTip = 17,
    underWindowBackground = 21,
};

// The seven named materials the program's views choose from.
enum class GausianMaterial { m1_hudWindow, m2_menu, m3_selection, m4_headerView, m5_sidebar, m6_tooltip, m7 };

// Blur what lies behind the window (needs a compositor) or what lies behind
// the view inside the window.
enum class BlendingMode { behindWindow = 0, withinWindow = 1 };

Material materialOf(GausianMaterial material);

// The tint laid over the blurred backdrop, in the scheme; opaque where there
// is no backdrop to show through. `active` false gives the flatter look of an
// inactive window.
QColor materialTint(Material material, ColorScheme scheme, bool active = true);

} // namespace MoreUI
