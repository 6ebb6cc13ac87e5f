/*
 * Draws a hue ring with a marker and turns drags on it into writes to a shared colour. That colour
 * links input and painting: a press or move writes it through pick(), the sink schedules a
 * repaint, and painting derives the marker from the value it reads back. A wrapper keeps the wheel
 * square and centred, which the circular hit test relies on.
 */
#include "MoreUI/ColorPicker/ColorWheel.h"

#include "MoreUI/ColorPicker/HueRing.h"

#include <QMouseEvent>
#include <QPainter>

namespace MoreUI {

ColorWheel::ColorWheel(Vodoziriru::Published<QColor> &color, double strokeWidth, QWidget *parent)
    : QWidget(parent)
    , m_color(color)
    , m_strokeWidth(strokeWidth)
{
    m_subscription = color.sink([this](const QColor &) { update(); });
}

void ColorWheel::setStrokeWidth(double width)
{
    m_strokeWidth = width;
    update();
}

QPointF ColorWheel::markerCentre() const
{
    // A colour without a hue (a grey) sits where hue 0 does.
    const double hue = std::max<double>(m_color.get().hsvHueF(), 0);
    // The rectangle is converted to QRectF first because QRect's integer centre would be off by up
    // to a point. With a 200 × 200 wheel and a stroke of 20, hue 0.25 gives the offset (0, -90),
    // so the marker sits at (100, 10).
    return QRectF(rect()).center() + HueRing::markerOffset(hue, rect(), m_strokeWidth);
}

void ColorWheel::paintEvent(QPaintEvent *)
{
    const QRectF frame = rect();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPen band(
        QBrush(HueRing::gradient(frame.center())), m_strokeWidth, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
    band.setMiterLimit(10);
    p.setPen(band);
    p.setBrush(Qt::NoBrush);
    // A pen straddles its path, so insetting by half the stroke puts the band's outer edge on the
    // frame.
    const double half = m_strokeWidth / 2;
    p.drawEllipse(frame.adjusted(half, half, -half, -half));

    const QRectF marker(markerCentre() - QPointF(half, half), QSizeF(m_strokeWidth, m_strokeWidth));
    p.setPen(Qt::NoPen);
    p.setBrush(m_color.get());
    p.drawEllipse(marker);
    p.setPen(QPen(Qt::white, 3));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(marker);
}

void ColorWheel::pick(QPointF location)
{
    m_color = QColor::fromHsvF(float(HueRing::hueAt(location, rect())), 1, 1, 1);
}

void ColorWheel::mousePressEvent(QMouseEvent *event)
{
    // Only the band starts a drag; the marker and the hole take no part.
    if (event->button() != Qt::LeftButton || !HueRing::onBand(event->position(), rect(), m_strokeWidth)) {
        // Ignoring the press lets Qt offer it to the parent widget.
        event->ignore();
        return;
    }
    m_dragging = true;
    pick(event->position());
}

void ColorWheel::mouseMoveEvent(QMouseEvent *event)
{
    if (m_dragging)
        pick(event->position());
}

void ColorWheel::mouseReleaseEvent(QMouseEvent *event)
{
    if (m_dragging && event->button() == Qt::LeftButton)
        m_dragging = false;
}

ColorPickerRing::ColorPickerRing(Vodoziriru::Published<QColor> &color, double strokeWidth, QWidget *parent)
    : QWidget(parent)
    , m_wheel(new ColorWheel(color, strokeWidth, this))
{ }

void ColorPickerRing::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    const int side = std::min(width(), height());
    m_wheel->setGeometry((width() - side) / 2, (height() - side) / 2, side, side);
}

} // namespace MoreUI
