/*
 * Wraps a content widget in a painted card and fades the two together through one opacity effect.
 * Resizing places and masks the content inside the card, while showing and hiding only start the
 * animation, whose changes set the opacity. Shadows, fill, inner shadow and rim are painted in
 * that order, with the content above them as a child widget.
 */
#include "MoreUI/Helpers/VisionOSStyleView.h"

#include "MoreUI/Painting/Blur.h"
#include "MoreUI/Painting/ColorScheme.h"

#include <QGraphicsOpacityEffect>
#include <QPainter>
#include <QPainterPath>

namespace MoreUI {

namespace {

QPainterPath roundedPath(const QRectF &rect, double radius)
{
    QPainterPath path;
    path.addRoundedRect(rect, radius, radius);
    return path;
}

// A soft shadow of the card's shape: the shape in black, blurred.
void paintShadow(QPainter &painter, const QRectF &card, double radius, const QPointF &offset, double opacity,
    double blurRadius, qreal ratio)
{
    // The margin is twice the blur radius on each side, giving the blur room to spread: a 200 x
    // 100 card with blur 8 needs 232 x 132, times the pixel ratio.
    QImage shape((card.size().toSize() + QSize(4 * int(blurRadius), 4 * int(blurRadius))) * ratio,
        QImage::Format_ARGB32_Premultiplied);
    shape.setDevicePixelRatio(ratio);
    shape.fill(Qt::transparent);
    {
        QPainter p(&shape);
        p.setRenderHint(QPainter::Antialiasing);
        p.fillPath(roundedPath(QRectF(QPointF(2 * blurRadius, 2 * blurRadius), card.size()), radius),
            QColor(0, 0, 0, qRound(opacity * 255)));
    }
    // Taking the margin off again puts the shape exactly at the card's corner plus the offset.
    painter.drawImage(card.topLeft() + offset - QPointF(2 * blurRadius, 2 * blurRadius),
        blurred(shape, blurRadius * ratio));
}

} // namespace

VisionOSStyleView::VisionOSStyleView(QWidget *content, QWidget *parent, const AnimationClock &clock)
    : QWidget(parent)
    , m_content(content)
    , m_shown(0, this, clock)
    , m_opacity(new QGraphicsOpacityEffect(this))
{
    // The card becomes the content's parent and so its owner; content must not be null.
    content->setParent(this);
    content->move(padding, padding);
    // Starting at 0 keeps the card from flashing at full opacity before the first fade.
    m_opacity->setOpacity(0);
    setGraphicsEffect(m_opacity);
    connect(&m_shown, &AnimatedValue::changed, this,
        [this] { m_opacity->setOpacity(std::clamp(m_shown.value(), 0.0, 1.0)); });
}

QSize VisionOSStyleView::sizeHint() const
{
    // A hint of 200 x 100 with a minimum of 220 x 80 gives 220 x 100, and 270 x 150 with the
    // padding.
    return m_content->sizeHint().expandedTo(m_content->minimumSize()) + QSize(2 * padding, 2 * padding);
}

QRectF VisionOSStyleView::cardRect() const
{
    return QRectF(rect()).adjusted(padding, padding, -padding, -padding);
}

void VisionOSStyleView::resizeEvent(QResizeEvent *)
{
    // The geometry comes first because the mask is built from the content's new rectangle.
    m_content->setGeometry(cardRect().toRect());
    // The mask cuts the content along the rounded corners and keeps clicks inside them.
    m_content->setMask(
        QRegion(roundedPath(QRectF(m_content->rect()), cornerRadius).toFillPolygon().toPolygon()));
}

void VisionOSStyleView::showEvent(QShowEvent *)
{
    m_shown.animateTo(1, Animation::easeInOut(0.3));
}

void VisionOSStyleView::hideEvent(QHideEvent *)
{
    // The widget is already hidden when this event arrives; the run back to 0 prepares the next
    // fade-in.
    m_shown.animateTo(0, Animation::easeInOut(0.3));
}

void VisionOSStyleView::paintEvent(QPaintEvent *)
{
    const QRectF card = cardRect();
    const qreal ratio = devicePixelRatioF();
    const bool dark = colorScheme(this) == ColorScheme::dark;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Offset 8 plus the margin of 16 reaches 24, just inside the padding of 25. A larger blur or
    // offset would need more padding.
    paintShadow(painter, card, cornerRadius, QPointF(8, 8), 0.35, 8, ratio);
    paintShadow(painter, card, cornerRadius, QPointF(-5, -5), 0.2, 5, ratio);
    const QPainterPath shape = roundedPath(card, cornerRadius);
    // The ultra-thin fill, darkened towards its rim by the inner shadow.
    painter.fillPath(shape, dark ? QColor(40, 40, 44, 215) : QColor(246, 246, 248, 215));
    painter.save();
    painter.setClipPath(shape);
    QPen inner(QColor(0, 0, 0, qRound(0.2 * 255 / 3.0)), 1);
    // Strokes of width 2, 4 and 6 are centred on the outline and clipped to their inner halves, so
    // they reach 1, 2 and 3 inwards. They overlap at the edge, which makes it darkest there.
    for (int i = 1; i <= 3; ++i) {
        inner.setWidthF(2.0 * i);
        painter.strokePath(shape, inner);
    }
    painter.restore();
    // The thin rim.
    QPen rim(dark ? QColor(70, 70, 76, 230) : QColor(230, 230, 234, 230), 3, Qt::SolidLine, Qt::RoundCap,
        Qt::RoundJoin);
    rim.setMiterLimit(10);
    // Drawn after the clip is lifted, so the rim's outer half shows too.
    painter.strokePath(shape, rim);
}

VisionOSStyleView *applyVisionStyle(QWidget *content)
{
    // The card has no parent, so the caller must give it one or delete it.
    return new VisionOSStyleView(content);
}

} // namespace MoreUI
