/*
 * Paints a blurred rounded shape in one colour and adds it to the pixels beneath. mask() keeps the
 * blurred white shape and reuses it while pixel size and ratio match the widget, so a colour
 * change needs only a new tint on a copy.
 */
#include "LoFiPlayerKit/Surface/AmbientGlow.h"

#include "MoreUI/Painting/Blur.h"

#include <QPainter>
#include <QPainterPath>

namespace LoFiPlayerKit {

AmbientGlow::AmbientGlow(QWidget *parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void AmbientGlow::setColor(const QColor &color)
{
    if (color == m_color)
        return;
    m_color = color;
    update();
}

const QImage &AmbientGlow::mask()
{
    const qreal ratio = devicePixelRatioF();
    // Device pixels: 200 points at a ratio of 1.5 make 300.
    const QSize pixels = (QSizeF(size()) * ratio).toSize();
    if (m_mask.size() == pixels && m_mask.devicePixelRatio() == ratio)
        return m_mask;
    QImage shape(pixels, QImage::Format_ARGB32_Premultiplied);
    shape.fill(Qt::transparent);
    {
        // The scope ends the painter before the image is read for blurring.
        QPainter painter(&shape);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.scale(ratio, ratio);
        QPainterPath path;
        path.addRoundedRect(QRectF(rect()), cornerRadius, cornerRadius);
        painter.fillPath(path, Qt::white);
    }
    m_mask = MoreUI::blurred(shape, blurRadius * ratio);
    m_mask.setDevicePixelRatio(ratio);
    return m_mask;
}

void AmbientGlow::paintEvent(QPaintEvent *)
{
    if (m_color.alpha() == 0 || width() <= 0 || height() <= 0)
        return;
    // Painting on this copy detaches it, leaving the cached mask white.
    QImage tinted = mask();
    {
        QPainter tint(&tinted);
        // Keeps the mask's alpha and takes the fill's colour, scaled by the fill's own alpha.
        tint.setCompositionMode(QPainter::CompositionMode_SourceIn);
        QColor fill = m_color;
        fill.setAlphaF(float(m_color.alphaF() * fillOpacity));
        tint.fillRect(tinted.rect(), fill);
    }
    QPainter painter(this);
    painter.setCompositionMode(QPainter::CompositionMode_Plus);
    painter.drawImage(QPointF(0, 0), tinted);
}

} // namespace LoFiPlayerKit
