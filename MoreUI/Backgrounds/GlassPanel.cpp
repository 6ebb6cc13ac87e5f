/*
 * Sets up a within-window blur of the fallback material, confined to the shape, and stores glass
 * and tint unused in painting.
 */
#include "MoreUI/Backgrounds/GlassPanel.h"

namespace MoreUI {

GlassPanel::GlassPanel(
    MyGlass glass, const QColor &tint, Shape shape, GausianMaterial oldOSMaterial, QWidget *parent)
    : VisualEffectView(BlendingMode::withinWindow, oldOSMaterial, parent)
    , m_glass(glass)
    , m_tint(tint)
{
    setShape(std::move(shape));
}

} // namespace MoreUI
