#include "Tavelune/MainWindow/PanelText.h"

#include <QFontMetricsF>
#include <QPainter>

#include <utility>

namespace Tavelune {

namespace {

// Antialiasing and hinting may touch a pixel beyond the glyphs' outlines.
constexpr qreal kInkMargin = 2;
constexpr qsizetype kKeptLayouts = 128;

} // namespace

PanelText::PanelText(QFont font, QString text)
    : m_font(std::move(font))
    , m_text(std::move(text))
{
    const QFontMetricsF metrics(m_font);
    m_height = metrics.height();
    m_ascent = metrics.ascent();
    m_shown = layOut(m_text);
    m_laid.insert(m_text, m_shown);
}

void PanelText::setText(const QString &text)
{
    if (text == m_text)
        return;
    m_text = text;
    if (const auto kept = m_laid.constFind(text); kept != m_laid.constEnd()) {
        m_shown = *kept;
        return;
    }
    if (m_laid.size() >= kKeptLayouts)
        m_laid.clear();
    m_shown = layOut(text);
    m_laid.insert(text, m_shown);
}

PanelText::Laid PanelText::layOut(const QString &text) const
{
    const QFontMetricsF metrics(m_font);
    Laid laid;
    laid.layout.setTextFormat(Qt::PlainText);
    laid.layout.setText(text);
    laid.layout.prepare(QTransform(), m_font);
    laid.advance = metrics.horizontalAdvance(text);
    laid.ink = metrics.tightBoundingRect(text).adjusted(-kInkMargin, -kInkMargin, kInkMargin, kInkMargin);
    return laid;
}

QPointF PanelText::origin(const QRectF &rect, Qt::Alignment horizontal) const
{
    const qreal left = (horizontal & Qt::AlignRight) ? rect.right() - m_shown.advance : rect.left();
    return QPointF(left, rect.top() + (rect.height() - m_height) / 2);
}

void PanelText::paint(
    QPainter &painter, const QRectF &rect, Qt::Alignment horizontal, const QRectF &exposed) const
{
    const QPointF at = origin(rect, horizontal);
    if (!m_shown.ink.translated(at + QPointF(0, m_ascent)).intersects(exposed))
        return;
    painter.setFont(m_font);
    painter.drawStaticText(at, m_shown.layout);
}

} // namespace Tavelune
