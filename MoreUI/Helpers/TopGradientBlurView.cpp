/*
 * Paints a blurred copy of whatever lies beneath the widget in its parent, then tints it and fades
 * it out. An event filter on the parent keeps the strip in place on resize and on top when
 * children are added. Each paint renders the parent and the lower siblings anew into an image, so
 * the stacking order decides what is included.
 */
#include "MoreUI/Helpers/TopGradientBlurView.h"

#include "MoreUI/Painting/Blur.h"
#include "MoreUI/Painting/ColorScheme.h"

#include <QEvent>
#include <QLinearGradient>
#include <QPainter>

namespace MoreUI {

namespace {

constexpr double stripBlurRadius = 20;

} // namespace

// Edges are tested in turn, and a value with none of the three flags gets the top layout. For a
// bottom strip of length 60 in 400 x 300 the frame is (0, 240, 400, 60).
TopGradientBlurView::MaskLayout TopGradientBlurView::layoutMask(
    Qt::Alignment edge, double length, QSizeF size)
{
    const double w = size.width();
    const double h = size.height();
    if (edge & Qt::AlignBottom)
        return { { 0.8, 0.95 }, { 0.8, 0.1 }, { 0, h - length, w, length } };
    if (edge & Qt::AlignLeft)
        return { { 0.05, 0.2 }, { 0.9, 0.2 }, { 0, 0, length, h } };
    if (edge & Qt::AlignRight)
        return { { 0.9, 0.2 }, { 0.05, 0.2 }, { w - length, 0, length, h } };
    return { { 0.8, 0.1 }, { 0.8, 0.95 }, { 0, 0, w, length } };
}

TopGradientBlurView::TopGradientBlurView(
    double length, Qt::Alignment edge, GausianMaterial material, QWidget *parent)
    : QWidget(parent)
    , m_length(length)
    , m_edge(edge)
    , m_material(material)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // The parent must not be null. The aligned rectangle below rounds outwards, so a fractional
    // length never loses part of a pixel row.
    parent->installEventFilter(this);
    setGeometry(layoutMask(edge, length, parent->size()).frame.toAlignedRect());
    raise();
}

bool TopGradientBlurView::eventFilter(QObject *, QEvent *event)
{
    // The mask follows every size of the parent at once, without animation.
    if (event->type() == QEvent::Resize)
        setGeometry(layoutMask(m_edge, m_length, parentWidget()->size()).frame.toAlignedRect());
    else if (event->type() == QEvent::ChildAdded)
        raise();
    // The parent still has to handle its own events.
    return false;
}

void TopGradientBlurView::paintEvent(QPaintEvent *)
{
    if (size().isEmpty())
        return;
    const qreal ratio = devicePixelRatioF();
    QImage strip(size() * ratio, QImage::Format_ARGB32_Premultiplied);
    strip.setDevicePixelRatio(ratio);
    strip.fill(Qt::transparent);
    // What the parent and its other children show under the strip, each
    // drawn on its own so that the strip is never asked to paint inside its
    // own painting.
    QWidget *parent = parentWidget();
    // The region is in the parent's coordinates and its corner lands on the image's origin.
    // Children are left out here, or the strip would be among them.
    parent->render(&strip, QPoint(), QRegion(geometry()), QWidget::DrawWindowBackground);
    // Direct children come in stacking order, lowest first.
    for (QWidget *sibling : parent->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        if (sibling == this)
            break; // the rest lie above the strip
        // A sibling at (10, 250) over a strip at (0, 240) is drawn at (10, 10).
        if (sibling->isVisible() && sibling->geometry().intersects(geometry()))
            sibling->render(&strip, sibling->pos() - pos(), QRegion(), QWidget::DrawChildren);
    }
    strip = blurred(strip, stripBlurRadius * ratio);
    {
        QPainter tint(&strip);
        tint.fillRect(QRectF(QPointF(), size()), materialTint(materialOf(m_material), colorScheme(this)));
        const MaskLayout mask = layoutMask(m_edge, m_length, size());
        // The fractions now apply to the strip itself: a bottom strip of 400 x 60 fades from y =
        // 57 up to y = 6, and stays opaque or clear beyond those ends.
        const QRectF area(QPointF(), size());
        QLinearGradient fade(area.x() + mask.start.x() * area.width(),
            area.y() + mask.start.y() * area.height(), area.x() + mask.end.x() * area.width(),
            area.y() + mask.end.y() * area.height());
        fade.setColorAt(0, Qt::white);
        fade.setColorAt(1, Qt::transparent);
        // DestinationIn keeps the strip's own colours and multiplies them by the fade's alpha.
        tint.setCompositionMode(QPainter::CompositionMode_DestinationIn);
        tint.fillRect(area, fade);
    }
    QPainter(this).drawImage(QPointF(), strip);
}

} // namespace MoreUI
