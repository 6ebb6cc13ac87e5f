/*
 * Paints a page's background in layers, each over the one before: the base view's material, the
 * palette's tint, translucent or opaque, and a one-pixel divider along the top edge.
 */
#include "Tavelune/MainWindow/PageBackdrop.h"

#include "Tavelune/MainWindow/ThemeManager.h"

#include "MoreUI/Painting/AccessibilityFlags.h"

#include <QPainter>

namespace Tavelune {

PageBackdrop::PageBackdrop(ThemeManager &theme, Look look, QWidget *parent)
    : VisualEffectView(MoreUI::BlendingMode::behindWindow, MoreUI::GausianMaterial::m2_menu, parent)
    , m_theme(theme)
    , m_look(look)
{ }

void PageBackdrop::paintEvent(QPaintEvent *event)
{
    VisualEffectView::paintEvent(event);
    const FocusPalette &palette = m_theme.palette();
    QPainter p(this);
    QColor tint = palette.background;
    const bool opaque
        = m_look.opaqueWhenReducingTransparency && MoreUI::AccessibilityFlags::shared().reduceTransparency();
    tint.setAlphaF(opaque ? 1.0f : 0.6f);
    p.fillRect(rect(), tint);
    // An inset of 12 in a view 300 wide gives a line from x = 12, 276 pixels long.
    p.fillRect(QRect(m_look.dividerInset, 0, width() - 2 * m_look.dividerInset, 1), palette.graphicMuted);
}

} // namespace Tavelune
