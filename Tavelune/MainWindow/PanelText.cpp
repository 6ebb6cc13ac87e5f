#include "Tavelune/MainWindow/PanelText.h"

#include <QFontMetricsF>
#include <QPainter>

#include <utility>

namespace Tavelune {

namespace {

// Antialiasing and hinting may touch a pixel beyond the glyphs' outlines.
constexpr qreal kInkMargin = 2;

} // namespace

PanelText::PanelText(QFont font, QString text)
    : m_font(std::move(font))
    , m_text(std::move(text))
{
    const QFontMetricsF metrics(m_font);
    m_height = metrics.height();
    m_ascent = metrics.ascent();
    m_layout.setTextFormat(Qt::PlainText);
    measure();
}

void PanelText::setText(const QString &text)
{
    if (text == m_text)
        return;
    m_text = text;
    measure();
}

void PanelText::measure()
{
    const QFontMetricsF metrics(m_font);
    m_advance = metrics.horizontalAdvance(m_text);
    m_ink = metrics.tightBoundingRect(m_text).adjusted(-kInkMargin, -kInkMargin, kInkMargin, kInkMargin);
    m_layout.setText(m_text);
}

QPointF PanelText::origin(const QRectF &rect, Qt::Alignment horizontal) const
{
    const qreal left = (horizontal & Qt::AlignRight) ? rect.right() - m_advance : rect.left();
    return QPointF(left, rect.top() + (rect.height() - m_height) / 2);
}

void PanelText::paint(
    QPainter &painter, const QRectF &rect, Qt::Alignment horizontal, const QRectF &exposed) const
{
    const QPointF at = origin(rect, horizontal);
    if (!m_ink.translated(at + QPointF(0, m_ascent)).intersects(exposed))
        return;
    painter.setFont(m_font);
    painter.drawStaticText(at, m_layout);
}

} // namespace Tavelune
