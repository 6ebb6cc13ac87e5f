#pragma once

#include "MoreUI/Backgrounds/Material.h"

#include <QPointF>
#include <QRectF>
#include <QWidget>

namespace MoreUI {

// A strip of blurred material along one edge of its parent: what the parent
// shows under the strip, blurred and tinted, fully at the outer edge and
// fading to nothing towards the inner one. It takes no pointer events.
class TopGradientBlurView final : public QWidget
{
    Q_OBJECT
public:
    // Where the fading mask lies inside a rectangle of `size`: the strip
    // along the edge, and the gradient's ends (from opaque to clear) as
    // fractions of the mask's rectangle, y growing downwards.
    struct MaskLayout
    {
        QPointF start;
        QPointF end;
        QRectF frame;
    };
    static MaskLayout layoutMask(Qt::Alignment edge, double length, QSizeF size);

    // `edge` is one of Qt::AlignTop, AlignBottom, AlignLeft, AlignRight.
    TopGradientBlurView(double length, Qt::Alignment edge, GausianMaterial material, QWidget *parent);

protected:
    void paintEvent(QPaintEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    double m_length;
    Qt::Alignment m_edge;
    GausianMaterial m_material;
};

} // namespace MoreUI
