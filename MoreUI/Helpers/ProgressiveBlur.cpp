/*
 * Reduces the alignment to a single edge, then stacks up to two layers on the view: a blur strip
 * that is a child of the view, and a colour gradient that is a child of the strip. The gradient
 * takes its size from the strip and is deleted with it. An alignment that names no single edge
 * ends in an error label before either layer is made.
 */
#include "MoreUI/Helpers/ProgressiveBlur.h"

#include "MoreUI/Helpers/ArgumentErrorLabel.h"
#include "MoreUI/Helpers/ParentSizedLayer.h"
#include "MoreUI/Helpers/TopGradientBlurView.h"
#include "MoreUI/Localization/Localized.h"

#include <QLabel>
#include <QLinearGradient>
#include <QPainter>

namespace MoreUI {

namespace {

// An axis that is unset or centred counts as neutral, and the other must then name an edge.
// AlignTop | AlignHCenter gives AlignTop, while AlignTop | AlignLeft, AlignCenter and an empty
// alignment give nullopt.
std::optional<Qt::Alignment> stripEdge(Qt::Alignment alignment)
{
    const Qt::Alignment h = alignment & Qt::AlignHorizontal_Mask;
    const Qt::Alignment v = alignment & Qt::AlignVertical_Mask;
    const bool hCentred = h == Qt::Alignment() || h == Qt::AlignHCenter;
    const bool vCentred = v == Qt::Alignment() || v == Qt::AlignVCenter;
    if (hCentred && (v == Qt::AlignTop || v == Qt::AlignBottom))
        return v;
    if (vCentred && (h == Qt::AlignLeft || h == Qt::AlignRight))
        return h;
    return std::nullopt;
}

// The colour fading from the strip's outer edge to clear, over the strip.
class EdgeColorFade final : public QWidget
{
public:
    EdgeColorFade(Qt::Alignment edge, QColor color, TopGradientBlurView *strip)
        : QWidget(strip)
        , m_edge(edge)
        , m_color(color)
    {
        followParentRect(this, true);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        const QRectF area(QPointF(), size());
        const bool vertical = m_edge & (Qt::AlignTop | Qt::AlignBottom);
        // The gradient runs between opposite sides: in a strip 40 high at the bottom edge, outer
        // is (0, 40) and inner (0, 0).
        const QPointF outer = vertical ? QPointF(0, m_edge & Qt::AlignTop ? 0 : area.height())
                                       : QPointF(m_edge & Qt::AlignLeft ? 0 : area.width(), 0);
        const QPointF inner
            = vertical ? QPointF(0, area.height() - outer.y()) : QPointF(area.width() - outer.x(), 0);
        QLinearGradient fade(outer, inner);
        fade.setColorAt(0, m_color);
        fade.setColorAt(1, Qt::transparent);
        QPainter(this).fillRect(area, fade);
    }

private:
    Qt::Alignment m_edge;
    QColor m_color;
};

} // namespace

QWidget *progressiveBlur(QWidget *view, Qt::Alignment alignment, double height, GausianMaterial material,
    std::optional<QColor> color)
{
    const auto edge = stripEdge(alignment);
    if (!edge)
        return argumentErrorLabel(view, localized(QStringLiteral("moreui_progressive_blur_alignment")), true);
    auto *strip = new TopGradientBlurView(height, *edge, material, view);
    strip->show();
    if (!color)
        return strip;
    // The caller gets the inner layer here; the strip is its parent widget.
    return new EdgeColorFade(*edge, *color, strip);
}

} // namespace MoreUI
