/*
 * Lays content out in a column inside a painted rounded card; the layout margins and the drawn
 * rectangle share outerPadding, which keeps the content innerPadding away from the card's edge.
 */
#include "LoFiPlayerKit/StreamFormCard.h"

#include "LoFiPlayerKit/FormStyle.h"

#include <QPainter>
#include <QPainterPath>

namespace LoFiPlayerKit {

namespace {
constexpr int outerPadding = 13;
constexpr int innerPadding = 10;
} // namespace

StreamFormCard::StreamFormCard(QWidget *parent)
    : QWidget(parent)
    , m_content(new QVBoxLayout(this))
{
    m_content->setContentsMargins(
        outerPadding + innerPadding, innerPadding, outerPadding + innerPadding, innerPadding);
    m_content->setSpacing(10);
}

void StreamFormCard::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const FormStyle style = FormStyle::from(palette());
    QPainterPath shape;
    // The extra half pixel puts the 1 px border's centre line mid-pixel, so it draws sharp.
    shape.addRoundedRect(QRectF(rect()).adjusted(outerPadding + 0.5, 0.5, -outerPadding - 0.5, -0.5), 8, 8);
    p.fillPath(shape, style.surface(0.06));
    p.strokePath(shape, QPen(style.surface(0.12), 1));
}

} // namespace LoFiPlayerKit
