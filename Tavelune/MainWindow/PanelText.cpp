#include "Tavelune/MainWindow/PanelText.h"

#include "Tavelune/MainWindow/PanelGlyphImages.h"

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
// More than the digits, the separators and a few letters of a figure.
constexpr size_t kKeptCharacters = 16;

QRectF inkWithMargin(const QRectF &ink)
{
    return ink.adjusted(-kInkMargin, -kInkMargin, kInkMargin, kInkMargin);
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
    m_unshaped = (m_font.styleStrategy() & QFont::PreferNoShaping) && !m_font.kerning()
        && m_font.letterSpacing() == 0 && m_font.wordSpacing() == 0
        && m_font.capitalization() == QFont::MixedCase;
    if (m_unshaped) {
        m_characters.reserve(kKeptCharacters);
        if (m_pixelSize > kLargestCachedGlyph)
            m_fontKey = m_font.key();
    }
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
    m_shown = nullptr;
    m_byCharacters = false;
    if (m_unshaped && !text.isEmpty()) {
        qreal advance = 0;
        m_byCharacters = true;
        for (const QChar c : text) {
            const Character *known = character(c);
            if (!known) {
                m_byCharacters = false;
                break;
            }
            advance += known->advance;
        }
        if (m_byCharacters) {
            m_advance = advance;
            return;
        }
    }
    m_advance = laidOut().advance;
}

PanelText::Laid &PanelText::laidOut() const
{
    if (m_shown)
        return *m_shown;
    if (const auto kept = m_laid.find(m_text); kept != m_laid.end())
        return *(m_shown = &kept->second);
    if (m_laid.size() >= kKeptLayouts)
        m_laid.clear();
    Laid &laid = m_laid[m_text];
    laid.layout.setTextFormat(Qt::PlainText);
    laid.layout.setText(m_text);
    laid.advance = QFontMetricsF(m_font).horizontalAdvance(m_text);
    return *(m_shown = &laid);
}

// What is kept of a character the font itself has, in a script that Qt lays
// out without shaping when asked to; none for any other. The first question
// about a character measures it.
PanelText::Character *PanelText::character(QChar c) const
{
    for (Character &kept : m_characters) {
        if (kept.character == c)
            return &kept;
    }
    for (const QChar shaped : m_shapedCharacters) {
        if (shaped == c)
            return nullptr;
    }
    const QFontMetricsF metrics(m_font);
    const QChar::Script script = c.script();
    if (c.isSurrogate() || (script != QChar::Script_Common && script != QChar::Script_Latin)
        || !metrics.inFont(c)) {
        m_shapedCharacters.push_back(c);
        return nullptr;
    }
    return &m_characters.emplace_back(Character { c, metrics.horizontalAdvance(c), {}, {} });
}

// The ink of the shown text from its baseline origin, with the margin.
QRectF PanelText::inkOf() const
{
    if (!m_byCharacters) {
        Laid &laid = laidOut();
        if (!laid.ink)
            laid.ink = inkWithMargin(QFontMetricsF(m_font).tightBoundingRect(m_text));
        return *laid.ink;
    }
    QRectF ink;
    qreal x = 0;
    for (const QChar c : m_text) {
        Character &known = *character(c);
        if (!known.ink)
            known.ink = inkWithMargin(QFontMetricsF(m_font).tightBoundingRect(QString(c)));
        ink |= known.ink->translated(x, 0);
        x += known.advance;
    }
    return ink;
}

QPointF PanelText::topLeftIn(const QRectF &rect, Qt::Alignment horizontal) const
{
    const qreal left = (horizontal & Qt::AlignRight) ? rect.right() - m_advance : rect.left();
    return QPointF(left, rect.top() + (rect.height() - m_height) / 2);
}

QRectF PanelText::inkedRect(const QRectF &rect, Qt::Alignment horizontal) const
{
    if (m_text.isEmpty())
        return {};
    return inkOf().translated(topLeftIn(rect, horizontal) + QPointF(0, m_ascent));
}

void PanelText::paint(
    QPainter &painter, const QRectF &rect, Qt::Alignment horizontal, const QRectF &exposed) const
{
    if (m_text.isEmpty())
        return;
    const QPointF at = topLeftIn(rect, horizontal);
    if (!exposed.contains(QRectF(at, QSizeF(m_advance, m_height)))
        && !inkOf().translated(at + QPointF(0, m_ascent)).intersects(exposed))
        return;
    if (m_byCharacters && drawsByCharacters(painter)) {
        if (m_pixelSize > kLargestCachedGlyph)
            drawGlyphImages(painter, at);
        else
            drawCharacters(painter, at);
        return;
    }
    const Laid &laid = laidOut();
    useFont(painter);
    painter.drawStaticText(at, laid.layout);
}

// Whether drawing the characters one by one gives Qt's pixels for the whole
// text. Under a scaling transform Qt places glyphs in device space, from the
// scaled font's own advances. Qt blends each glyph it keeps rendered on its
// own; a larger text it fills as one outline, which kept images reproduce
// only in a plain colour.
bool PanelText::drawsByCharacters(const QPainter &painter) const
{
    if (painter.deviceTransform().type() > QTransform::TxTranslate)
        return false;
    return m_pixelSize <= kLargestCachedGlyph || drawsGlyphImages(painter);
}

bool PanelText::drawsGlyphImages(const QPainter &painter) const
{
    const QPen &pen = painter.pen();
    return pen.style() != Qt::NoPen && pen.brush().style() == Qt::SolidPattern
        && painter.compositionMode() == QPainter::CompositionMode_SourceOver && painter.opacity() == 1.0;
}

// Where QStaticText puts a glyph's origin from the line's top left: one font's
// glyphs share the line's baseline, which the first text's layout gives.
qreal PanelText::baseline() const
{
    if (m_baseline)
        return *m_baseline;
    QTextLayout layout(m_text, m_font);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    line.setLeadingIncluded(true);
    line.setLineWidth(std::numeric_limits<qreal>::max());
    layout.endLayout();
    const QList<QGlyphRun> runs = layout.glyphRuns();
    m_baseline = runs.isEmpty() || runs.first().positions().isEmpty() ? m_ascent
                                                                      : runs.first().positions().first().y();
    return *m_baseline;
}

// Each character's own layout where QStaticText would place its glyph in the
// whole text: Qt puts a static text's top left in 64ths of a device pixel, and
// the advances are whole 64ths, so each glyph lands on the same 64th.
void PanelText::drawCharacters(QPainter &painter, QPointF at) const
{
    useFont(painter);
    qreal x = 0;
    for (const QChar c : m_text) {
        Character &known = *character(c);
        if (!known.layout) {
            known.layout.emplace();
            known.layout->setTextFormat(Qt::PlainText);
            known.layout->setText(QString(c));
        }
        painter.drawStaticText(at + QPointF(x, 0), *known.layout);
        x += known.advance;
    }
}

// Copies the kept image of each glyph to where Qt would fill it, antialiased
// as Qt fills a large text.
void PanelText::drawGlyphImages(QPainter &painter, QPointF at) const
{
    const QRgb colour = painter.pen().color().rgba();
    const bool antialiased
        = painter.testRenderHint(QPainter::TextAntialiasing) && !(m_font.styleStrategy() & QFont::NoAntialias);
    const QTransform &device = painter.deviceTransform();
    // Qt places a static text's top left in 64ths of a device pixel, cut
    // toward zero, and its glyphs in 64ths from there.
    const QPointF topLeft = device.map(at);
    const QPointF placed(int(topLeft.x() * 64) / 64.0, int(topLeft.y() * 64) / 64.0);
    const QPointF toPainter(-device.dx(), -device.dy());
    const qreal y = baseline();
    PanelGlyphImages &images = PanelGlyphImages::shared();
    qreal x = 0;
    for (const QChar c : m_text) {
        const PanelGlyphImages::Image &kept
            = images.image(m_font, m_fontKey, c, placed + QPointF(x, y), colour, antialiased);
        painter.drawImage(QPointF(kept.topLeft) + toPainter, kept.image);
        x += character(c)->advance;
    }
}

// Qt resolves a font anew each time one is set: a painter that has it keeps it.
void PanelText::useFont(QPainter &painter) const
{
    if (painter.font() != m_font)
        painter.setFont(m_font);
}

} // namespace Tavelune
