/*
 * Paints a faint full ring with a brighter arc circling on it. An endless 900 ms animation
 * supplies the angle and requests a repaint at each step; it runs between the show and hide
 * events, so a hidden spinner isn't animated.
 */
#include "LoFiPlayerKit/FormSpinner.h"

#include "LoFiPlayerKit/FormStyle.h"

#include <QPainter>

namespace LoFiPlayerKit {

FormSpinner::FormSpinner(int diameter, QWidget *parent)
    : QWidget(parent)
    , m_diameter(diameter)
{
    setFixedSize(diameter, diameter);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    m_turn.setStartValue(0.0);
    m_turn.setEndValue(360.0);
    m_turn.setDuration(900);
    m_turn.setLoopCount(-1);
    connect(&m_turn, &QVariantAnimation::valueChanged, this, [this] { update(); });
}

void FormSpinner::showEvent(QShowEvent *)
{
    m_turn.start();
}

void FormSpinner::hideEvent(QHideEvent *)
{
    m_turn.stop();
}

void FormSpinner::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const FormStyle style = FormStyle::from(palette());
    const qreal pen = std::max(1.5, m_diameter / 8.0);
    const QRectF ring = QRectF(rect()).adjusted(pen, pen, -pen, -pen);
    p.setPen(QPen(style.surface(0.2), pen));
    p.drawEllipse(ring);
    p.setPen(QPen(style.surface(0.8), pen, Qt::SolidLine, Qt::RoundCap));
    // drawArc() counts sixteenths of a degree, positive being counter-clockwise, so the negated
    // angle turns the 100 degree arc clockwise.
    p.drawArc(ring, int(-m_turn.currentValue().toDouble() * 16), 100 * 16);
}

} // namespace LoFiPlayerKit
