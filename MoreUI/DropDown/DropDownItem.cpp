/*
 * Runs one hover value between 0 and 1, from which both the text's inset and its opacity follow:
 * at 0.5 they are 3.5 and 0.95. Pointer enter and leave set its target, its changes repaint the
 * row, and a left release inside the row runs the click handler.
 */
#include "MoreUI/DropDown/DropDownItem.h"

#include "MoreUI/Helpers/HexColor.h"

#include <QMouseEvent>
#include <QPainter>

namespace MoreUI {

DropDownItem::DropDownItem(QString text, bool hoverReacting, std::function<void()> onClick, QWidget *parent,
    const AnimationClock &clock)
    : QWidget(parent)
    , m_text(std::move(text))
    , m_hoverReacting(hoverReacting)
    , m_onClick(std::move(onClick))
    , m_hover(0, this, clock)
{
    connect(&m_hover, &AnimatedValue::changed, this, qOverload<>(&QWidget::update));
}

QSize DropDownItem::sizeHint() const
{
    // The extra 7 keeps room for the text at its full inset, the extra 4 for the 2 that painting
    // leaves above and below.
    return { fontMetrics().horizontalAdvance(m_text) + 7, fontMetrics().height() + 4 };
}

void DropDownItem::setHovering(bool hovering)
{
    // A row that doesn't react keeps its hover value at 0 and so stays at 0.9 opacity.
    if (!m_hoverReacting || hovering == m_hovering)
        return;
    m_hovering = hovering;
    m_hover.animateTo(hovering ? 1 : 0, Animation::easeInOut(0.2));
}

void DropDownItem::enterEvent(QEnterEvent *)
{
    setHovering(true);
}

void DropDownItem::leaveEvent(QEvent *)
{
    setHovering(false);
}

void DropDownItem::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && m_onClick)
        m_onClick();
}

void DropDownItem::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), clickableAlpha());
    painter.setOpacity(shownOpacity());
    painter.setPen(Qt::black);
    painter.drawText(QRectF(textInset(), 2, width() - textInset(), height() - 4),
        Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, m_text);
}

} // namespace MoreUI
