/*
 * Paints the loupe's round face. Setting an image stores it and schedules a repaint, which clips
 * to a circle, draws the image enlarged about the middle and rings the centre pixel. Setting the
 * zoom alone repaints nothing, so a new zoom has to be followed by a new image.
 */
#include "MoreUI/ZeqColorSampler/ZeqColorSamplerView.h"

#include <QPainter>
#include <QPainterPath>

namespace MoreUI {

ZeqColorSamplerView::ZeqColorSamplerView(QWidget *parent)
    : QWidget(parent)
{
    // Mouse events pass through to the parent window, which does the tracking and picking.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void ZeqColorSamplerView::setImage(QImage image)
{
    m_image = std::move(image);
    update();
}

void ZeqColorSamplerView::paintEvent(QPaintEvent *)
{
    const QRectF bounds = rect();
    const double w = bounds.width();
    const double h = bounds.height();
    const double z = m_pixelZoom;
    QPainter p(this);
    // Source mode overwrites, so the corners outside the circle become truly clear; blending a
    // transparent colour would change nothing.
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.fillRect(rect(), Qt::transparent);
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    QPainterPath circle;
    circle.addEllipse(bounds);
    p.setClipPath(circle);
    if (!m_image.isNull()) {
        // Each captured pixel becomes a z × z square around the centre one.
        const QSizeF drawn(m_image.width() * z, m_image.height() * z);
        p.drawImage(QRectF(QPointF(w / 2 - drawn.width() / 2, h / 2 - drawn.height() / 2), drawn), m_image);
    }
    const QColor text = palette().color(QPalette::Text);
    const QColor textBackground = palette().color(QPalette::Base);
    // With w = 125, z = 7 and 19 captured pixels, the image starts at 62.5 - 66.5 = -4 and its
    // tenth pixel at -4 + 63 = 59, just where this square starts.
    const QRectF centre(w / 2 - z / 2, h / 2 - z / 2, z, z);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(text, 1));
    p.drawRect(centre);
    p.setPen(QPen(textBackground, 1));
    // A second outline in the opposite colour keeps the mark visible on light and dark pixels
    // alike.
    p.drawRect(centre.adjusted(-1, -1, 1, 1));
    // The rim is drawn unclipped, since the clip edge would cut into its smoothed pixels.
    p.setClipping(false);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(text, 1));
    p.drawEllipse(bounds.adjusted(1.5, 1.5, -1.5, -1.5));
    p.setPen(QPen(textBackground, 1));
    p.drawEllipse(bounds.adjusted(0.5, 0.5, -0.5, -0.5));
}

} // namespace MoreUI
