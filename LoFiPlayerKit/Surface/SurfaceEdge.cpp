#include "LoFiPlayerKit/Surface/SurfaceEdge.h"

#include <QPainter>

namespace LoFiPlayerKit {

SurfaceEdge::SurfaceEdge(qreal cornerRadius, qreal opacity, QWidget *parent)
    : QWidget(parent)
    , m_cornerRadius(cornerRadius)
    , m_opacity(opacity)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void SurfaceEdge::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor line(Qt::white);
    line.setAlphaF(float(m_opacity));
    // A 1 pt line centred on the frame's edge: its inner half shows.
    painter.setPen(QPen(line, 1, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(QRectF(rect()), m_cornerRadius, m_cornerRadius);
}

} // namespace LoFiPlayerKit
