#pragma once

#include "MoreUI/Painting/StyledButton.h"

namespace MoreUI::AnimatedLook {

// Moves the button's value under `key` to `target` with the standard
// animation, unless it is already heading there.
inline void moveTo(StyledButton &button, const char *key, double target)
{
    AnimatedValue &value = button.animated(key);
    if (value.target() != target)
        value.animateTo(target, Animation::standard());
}

// The label drawn as a mask: every pixel it covers painted in `color` with
// the painter's composition mode, so a grey tint can burn or dodge what is
// beneath it as the grey shapes do.
inline void paintTintedLabel(
    QPainter &painter, const StyledButton &button, const QRectF &rect, const QColor &color)
{
    const qreal ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    QImage mask((rect.size() * ratio).toSize().expandedTo(QSize(1, 1)), QImage::Format_ARGB32_Premultiplied);
    mask.setDevicePixelRatio(ratio);
    mask.fill(Qt::transparent);
    {
        QPainter maskPainter(&mask);
        maskPainter.setRenderHint(QPainter::Antialiasing);
        button.paintLabel(maskPainter, QRectF(QPointF(0, 0), rect.size()));
        maskPainter.setCompositionMode(QPainter::CompositionMode_SourceIn);
        maskPainter.fillRect(QRectF(QPointF(0, 0), rect.size()), color);
    }
    painter.drawImage(rect.topLeft(), mask);
}

} // namespace MoreUI::AnimatedLook
