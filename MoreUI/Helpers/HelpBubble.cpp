/*
 * Wraps a content widget in padding and paints a rounded slab with a one-pixel rim behind it.
 */
#include "MoreUI/Helpers/HelpBubble.h"

#include "MoreUI/Helpers/DynamicColor.h"

#include <QPainter>
#include <QPainterPath>

namespace MoreUI {

namespace {

constexpr int halo = 1;
// 11 at the sides and 7 above and below: content of 100 by 20 asks for 122 by 34.
const QMargins bubblePadding(10 + halo, 6 + halo, 10 + halo, 6 + halo);

} // namespace

HelpBubble::HelpBubble(QWidget *content, QColor fill, QWidget *parent)
    : QWidget(parent)
    , m_content(content)
    , m_fill(fill)
{
    content->setParent(this);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void HelpBubble::setFill(QColor fill)
{
    // HelpOverlayModifier sets the fill at each fade step, so an unchanged one is turned away
    // without a repaint.
    if (fill == m_fill)
        return;
    m_fill = fill;
    update();
}

QSize HelpBubble::sizeHint() const
{
    return m_content->sizeHint().grownBy(bubblePadding);
}

void HelpBubble::resizeEvent(QResizeEvent *)
{
    m_content->setGeometry(rect().marginsRemoved(bubblePadding));
}

void HelpBubble::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor shadow = inverted(m_fill);
    shadow.setAlphaF(shadow.alphaF() * 0.45f);
    QPainterPath outer;
    // Filled whole first; the body, inset by 1, then leaves just the rim uncovered. Radius 11
    // outside and 10 inside keep the two curves parallel.
    outer.addRoundedRect(QRectF(rect()), 10 + halo, 10 + halo);
    painter.fillPath(outer, shadow);
    QPainterPath body;
    body.addRoundedRect(QRectF(rect()).adjusted(halo, halo, -halo, -halo), 10, 10);
    painter.fillPath(body, m_fill);
}

} // namespace MoreUI
