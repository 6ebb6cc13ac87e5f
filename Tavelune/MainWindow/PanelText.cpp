#include "Tavelune/MainWindow/PanelText.h"

#include <QFontInfo>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QPainter>
#include <QTextLayout>

#include <limits>
#include <utility>

namespace Tavelune {

namespace {

// Antialiasing and hinting may touch a pixel beyond the glyphs' outlines.
constexpr qreal kInkMargin = 2;
constexpr size_t kKeptLayouts = 128;
// The largest glyph, in device pixels, that Qt's raster engine draws from its
// cache of rendered glyphs.
constexpr int kLargestCachedGlyph = 64;

// The glyph outlines of `text` on one line whose top left is `at`, placed as
// QStaticText places them. They are made where they are drawn: Qt's outlines
// of one glyph differ in their last bits from place to place, and so do the
// pixels they fill.
QPainterPath outlineOf(const QFont &font, const QString &text, QPointF at)
{
    QTextLayout layout(text, font);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    line.setLeadingIncluded(true);
    line.setLineWidth(std::numeric_limits<qreal>::max());
    layout.endLayout();
    const QList<QGlyphRun> runs = layout.glyphRuns();
    QPainterPath outline;
    outline.setFillRule(Qt::WindingFill);
    if (runs.isEmpty() || runs.first().positions().isEmpty())
        return outline;
    const qreal baseline = runs.first().positions().first().y();
    outline.addText(at + QPointF(0, baseline), font, text);
    return outline;
}

} // namespace

PanelText::PanelText(QFont font, QString text)
    : m_font(std::move(font))
    , m_text(std::move(text))
{
    const QFontMetricsF metrics(m_font);
    m_height = metrics.height();
    m_ascent = metrics.ascent();
    m_pixelSize = QFontInfo(m_font).pixelSize();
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
    if (drawsOutline(painter)) {
        fillOutline(painter, at);
        return;
    }
    painter.setFont(m_font);
    painter.drawStaticText(at, m_shown->layout);
}

// Whether Qt would fill the glyphs' outlines rather than draw rendered glyphs.
// Under a scaling transform Qt places glyphs in device space; only a
// translated painter takes the kept outline.
bool PanelText::drawsOutline(const QPainter &painter) const
{
    if (m_pixelSize <= kLargestCachedGlyph || painter.deviceTransform().type() > QTransform::TxTranslate)
        return false;
    return !m_text.isEmpty() && painter.pen().style() != Qt::NoPen;
}

// Fills the outline with the pen's brush as Qt fills a large text: antialiased
// unless the font asks otherwise.
void PanelText::fillOutline(QPainter &painter, QPointF at) const
{
    if (!m_shown->outline || m_shown->outlineAt != at) {
        m_shown->outline = outlineOf(m_font, m_text, at);
        m_shown->outlineAt = at;
    }
    const bool antialiased = painter.testRenderHint(QPainter::Antialiasing);
    if (painter.testRenderHint(QPainter::TextAntialiasing) && !(m_font.styleStrategy() & QFont::NoAntialias))
        painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(*m_shown->outline, painter.pen().brush());
    painter.setRenderHint(QPainter::Antialiasing, antialiased);
}

} // namespace Tavelune
