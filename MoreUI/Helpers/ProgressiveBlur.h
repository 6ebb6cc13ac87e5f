#pragma once

#include "MoreUI/Backgrounds/Material.h"

#include <QColor>

#include <optional>

class QWidget;

namespace MoreUI {

// Lays a strip of blurred material `height` thick along one edge of the view
// (Qt::AlignTop, AlignBottom, AlignLeft or AlignRight), strongest at the edge
// and fading inwards, and over it, when a colour is given, the colour fading
// to clear over the same strip; neither takes pointer events. Any other
// alignment shows the red text "wrong progressiveBlur alignment" instead.
// Returns the topmost layer added.
QWidget *progressiveBlur(QWidget *view, Qt::Alignment alignment, double height, GausianMaterial material,
    std::optional<QColor> color = std::nullopt);

} // namespace MoreUI
