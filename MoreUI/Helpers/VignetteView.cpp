/*
 * Paints a radial gradient across the widget, and offers a call that checks the arguments first
 * and lays either the gradient or an error label over the view's rectangle. The constructor does
 * no checking of its own.
 */
#include "MoreUI/Helpers/VignetteView.h"

#include "MoreUI/Helpers/ArgumentErrorLabel.h"
#include "MoreUI/Helpers/ParentSizedLayer.h"
#include "MoreUI/Localization/Localized.h"

#include <QLabel>
#include <QPainter>
#include <QRadialGradient>

#include <algorithm>

namespace MoreUI {

VignetteView::VignetteView(double strength, double radius, QWidget *parent)
    : QWidget(parent)
    , m_strength(strength)
    , m_radius(radius)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

bool VignetteView::argumentsValid(double strength, double radius)
{
    // NaN fails these comparisons too, so it is rejected.
    return strength >= 0 && strength <= 1.0 && radius >= 0.5 && radius <= 1.2;
}

void VignetteView::paintEvent(QPaintEvent *)
{
    const QRectF area(rect());
    QRadialGradient shade(area.center(), std::max(area.width(), area.height()));
    shade.setColorAt(0, Qt::transparent);
    // A stop past the end radius leaves the end at its share of the way there.
    QColor black(Qt::black);
    // Gradient stops end at 1. Strength 0.6 at radius 1.2 therefore becomes 0.6 / 1.2 = 0.5 at
    // stop 1, while radius 0.5 puts the full strength at stop 0.5.
    black.setAlphaF(float(m_strength * std::min(1.0, 1.0 / m_radius)));
    shade.setColorAt(std::min(m_radius, 1.0), black);
    QPainter(this).fillRect(area, shade);
}

QWidget *vignette(QWidget *view, double strength, double radius)
{
    if (!VignetteView::argumentsValid(strength, radius))
        return argumentErrorLabel(
            view, localized(QStringLiteral("moreui_vignette_arguments.%lf.%lf"), 1.0, 1.2), false);
    auto *layer = new VignetteView(strength, radius, view);
    followParentRect(layer, false);
    return layer;
}

} // namespace MoreUI
