/*
 * Paints a palette grid at its natural size and copies the cell under a left press or drag into
 * the shared colour.
 */
#include "MoreUI/ColorPicker/PallettePicker.h"

#include <QMouseEvent>
#include <QPainter>

namespace MoreUI {

PallettePicker::PallettePicker(Vodoziriru::Published<QColor> &color, PaletteConfig config, QWidget *parent)
    : QWidget(parent)
    , m_color(color)
    , m_config(std::move(config))
{
    setFixedSize(sizeHint());
}

void PallettePicker::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setClipRect(QRect(0, 0, m_config.paletteW, m_config.paletteH));
    for (const auto &row : m_config.palette)
        for (const RectAndColor &cell : row)
            p.fillRect(cell.rect, cell.color);
}

void PallettePicker::pick(QPointF location)
{
    const std::optional<QColor> color = m_config.colorAt(location);
    // Compared as 8-bit channels, so dragging within one cell writes once and does not notify
    // subscribers again.
    if (color && color->rgba() != m_color.get().rgba())
        m_color = *color;
}

void PallettePicker::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        pick(event->position());
}

void PallettePicker::mouseMoveEvent(QMouseEvent *event)
{
    // A move event reports no single button, so the held buttons are tested instead.
    if (event->buttons() & Qt::LeftButton)
        pick(event->position());
}

} // namespace MoreUI
