/*
 * Draws a ring, a dot that fades with the checked state, and then the label. ToggleRow drives the
 * dot's value on the button, from 0 when off to 1 when on, and paint uses it directly as an
 * opacity. ringRect serves both painting and hit testing, so the area that takes clicks moves with
 * the ring that is shown.
 */
#include "MoreUI/Styles/RadioBtnToggleStyle.h"

#include "MoreUI/Styles/ToggleRow.h"

#include <QPainter>

namespace MoreUI {

namespace {

constexpr char dotKey[] = "radio.dot";

} // namespace

RadioBtnToggleStyle::RadioBtnToggleStyle(double size, double paddingInside)
    : m_size(size)
    , m_paddingInside(paddingInside)
{ }

QRectF RadioBtnToggleStyle::ringRect(const StyledButton &button) const
{
    return ToggleRow::controlRect(button, 0, QSizeF(m_size, m_size));
}

QSize RadioBtnToggleStyle::sizeHint(const StyledButton &button) const
{
    const QSize label = button.labelSizeHint();
    // The label's offset is the same sum as in paint; rounding it up keeps a fractional size from
    // squeezing the label.
    return { int(std::ceil(m_size + ToggleRow::spacing)) + label.width(),
        std::max(label.height(), int(std::ceil(m_size))) };
}

bool RadioBtnToggleStyle::hitButton(const StyledButton &button, const QPoint &pos) const
{
    // Tests the square round the ring, so its corners outside the circle count as hits too.
    return ringRect(button).contains(pos);
}

void RadioBtnToggleStyle::attached(StyledButton &button, const ButtonState &)
{
    ToggleRow::attach(button, dotKey, 0, 1);
}

void RadioBtnToggleStyle::stateChanged(
    StyledButton &button, const ButtonState &previous, const ButtonState &current)
{
    ToggleRow::follow(button, previous, current, dotKey, 0, 1, Animation::easeInOut(0.1));
}

void RadioBtnToggleStyle::paint(QPainter &painter, const StyledButton &button, const ButtonState &) const
{
    const QRectF ring = ringRect(button);
    const QColor foreground = button.palette().color(QPalette::ButtonText);
    painter.save();
    // The line lies inside the frame, so the ring is `size` across.
    painter.setPen(QPen(foreground, 2));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(ring.adjusted(1, 1, -1, -1));
    const QRectF dot = ring.adjusted(m_paddingInside, m_paddingInside, -m_paddingInside, -m_paddingInside);
    // A padding of half the size or more leaves no dot: size 16 with padding 8 gives a width of 0,
    // and only the ring is drawn.
    if (dot.width() > 0 && dot.height() > 0) {
        painter.setOpacity(button.animatedValue(dotKey));
        painter.setPen(Qt::NoPen);
        painter.setBrush(foreground);
        painter.drawEllipse(dot);
    }
    painter.restore();
    // Comes after the restore, so the dot's fade does not dim the label.
    button.paintLabel(painter, ToggleRow::labelRect(button, m_size + ToggleRow::spacing));
}

} // namespace MoreUI
