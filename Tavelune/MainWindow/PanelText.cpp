#include "Tavelune/MainWindow/PanelText.h"

#include <QFontMetricsF>
#include <QPainter>

#include <utility>

namespace Tavelune {

namespace {

// Antialiasing and hinting may touch a pixel beyond the glyphs' outlines.
constexpr qreal kInkMargin = 2;
constexpr size_t kKeptLayouts = 128;

} // namespace

PanelText::PanelText(QFont font, QString text)
    : m_font(std::move(font))
    , m_text(std::move(text))
{
    const QFontMetricsF metrics(m_font);
    m_height = metrics.height();
    m_ascent = metrics.ascent();
    show(m_text);
}

void PanelText::setText(const QString &text)
{
    if (text == m_text)
        return;
    m_text = text;
    show(text);
}

void PanelText::show(const QString &text)
{
    if (const auto kept = m_laid.find(text); kept != m_laid.end()) {
        m_shown = &kept->second;
        return;
    }
    if (m_laid.size() >= kKeptLayouts)
        m_laid.clear();
    Laid &laid = m_laid[text];
    laid.layout.setTextFormat(Qt::PlainText);
    laid.layout.setText(text);
    laid.advance = QFontMetricsF(m_font).horizontalAdvance(text);
    m_shown = &laid;
}

void PanelText::paint(
    QPainter &painter, const QRectF &rect, Qt::Alignment horizontal, const QRectF &exposed) const
{
    const qreal left = (horizontal & Qt::AlignRight) ? rect.right() - m_shown->advance : rect.left();
    const QPointF at(left, rect.top() + (rect.height() - m_height) / 2);
    if (!exposed.contains(QRectF(at, QSizeF(m_shown->advance, m_height)))) {
        if (!m_shown->ink) {
            m_shown->ink = QFontMetricsF(m_font).tightBoundingRect(m_text).adjusted(
                -kInkMargin, -kInkMargin, kInkMargin, kInkMargin);
        }
        if (!m_shown->ink->translated(at + QPointF(0, m_ascent)).intersects(exposed))
            return;
    }
    painter.setFont(m_font);
    painter.drawStaticText(at, m_shown->layout);
}

} // namespace Tavelune
