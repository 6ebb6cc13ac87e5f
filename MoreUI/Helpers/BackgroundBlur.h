#pragma once

#include "MoreUI/Backgrounds/Material.h"

#include <QColor>

#include <optional>

class QWidget;

namespace MoreUI {

class VisualEffectView;

// Lays a material background under the view's content, with `color` over
// the material when one is given. Returns the material layer.
VisualEffectView *backgroundGaussianBlur(
    QWidget *view, BlendingMode type, GausianMaterial material, std::optional<QColor> color = std::nullopt);

// The view between two stretches, centred across the width (or height) it is given.
QWidget *centredHoriz(QWidget *view);
QWidget *centredVert(QWidget *view);

} // namespace MoreUI
