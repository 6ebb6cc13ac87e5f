#include "Tavelune/MainWindow/PanelText.h"

#include <QFontInfo>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QPainter>
#include <QPainterPath>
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

// Enough for the digits of a figure at a few places within the pixel.
constexpr size_t kKeptGlyphImages = 64;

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
    laid.advance = unshapedAdvance(text).value_or(QFontMetricsF(m_font).horizontalAdvance(text));
    m_shown = &laid;
}

// The advance of a character the font itself has, in a script that Qt lays out
// without shaping when asked to; none for any other.
std::optional<qreal> PanelText::unshapedAdvance(QChar character) const
{
    for (const auto &[kept, advance] : m_characterAdvances) {
        if (kept == character)
            return advance;
    }
    const QFontMetricsF metrics(m_font);
    const QChar::Script script = character.script();
    std::optional<qreal> advance;
    if (!character.isSurrogate() && (script == QChar::Script_Common || script == QChar::Script_Latin)
        && metrics.inFont(character))
        advance = metrics.horizontalAdvance(character);
    m_characterAdvances.emplace_back(character, advance);
    return advance;
}

std::optional<qreal> PanelText::unshapedAdvance(const QString &text) const
{
    if (!m_unshaped || text.isEmpty())
        return std::nullopt;
    qreal sum = 0;
    for (const QChar character : text) {
        const std::optional<qreal> advance = unshapedAdvance(character);
        if (!advance)
            return std::nullopt;
        sum += *advance;
    }
    return sum;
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
    if (drawsGlyphImages(painter) && !glyphsOf(*m_shown).empty()) {
        drawGlyphImages(painter, at);
        return;
    }
    painter.setFont(m_font);
    painter.drawStaticText(at, m_shown->layout);
}

// Whether Qt would fill the glyphs' outlines rather than draw rendered glyphs,
// with a plain colour that a kept image of each glyph reproduces. Under a
// scaling transform Qt places glyphs in device space and draws them itself.
bool PanelText::drawsGlyphImages(const QPainter &painter) const
{
    if (m_pixelSize <= kLargestCachedGlyph || painter.deviceTransform().type() > QTransform::TxTranslate)
        return false;
    const QPen &pen = painter.pen();
    return !m_text.isEmpty() && pen.style() != Qt::NoPen && pen.brush().style() == Qt::SolidPattern
        && painter.compositionMode() == QPainter::CompositionMode_SourceOver && painter.opacity() == 1.0;
}

// The glyphs of the shown text as QStaticText places them, when the font lays
// it out unshaped, each character's glyph after the one before; else none, and
// Qt draws the text itself.
const std::vector<PanelText::Laid::Glyph> &PanelText::glyphsOf(Laid &laid) const
{
    if (laid.glyphs)
        return *laid.glyphs;
    laid.glyphs.emplace();
    if (!unshapedAdvance(m_text))
        return *laid.glyphs;
    if (!m_baseline) {
        // One font's glyphs share the line's baseline: the first text's layout gives it.
        QTextLayout layout(m_text, m_font);
        layout.beginLayout();
        QTextLine line = layout.createLine();
        line.setLeadingIncluded(true);
        line.setLineWidth(std::numeric_limits<qreal>::max());
        layout.endLayout();
        const QList<QGlyphRun> runs = layout.glyphRuns();
        if (runs.isEmpty() || runs.first().positions().isEmpty())
            return *laid.glyphs;
        m_baseline = runs.first().positions().first().y();
    }
    qreal x = 0;
    for (const QChar character : m_text) {
        laid.glyphs->push_back({ character, QPointF(x, *m_baseline) });
        x += *unshapedAdvance(character);
    }
    return *laid.glyphs;
}

// The glyph's outline made where Qt makes it, in device pixels, and filled as
// Qt fills a large text: the image holds exactly the pixels Qt would draw for
// it. (Where the edges of two glyphs share a pixel, theirs are laid one over
// the other; a figure's digits keep apart.)
const PanelText::GlyphImage &PanelText::glyphImage(
    QChar character, QPointF origin, QRgb colour, bool antialiased) const
{
    for (const GlyphImage &kept : m_glyphImages) {
        if (kept.character == character && kept.origin == origin && kept.colour == colour
            && kept.antialiased == antialiased)
            return kept;
    }
    if (m_glyphImages.size() >= kKeptGlyphImages)
        m_glyphImages.clear();
    QPainterPath outline;
    outline.setFillRule(Qt::WindingFill);
    outline.addText(origin, m_font, QString(character));
    // One pixel round the outline's bounds for antialiasing.
    const QRect bounds = outline.boundingRect().toAlignedRect().adjusted(-1, -1, 1, 1);
    GlyphImage &made = m_glyphImages.emplace_back(GlyphImage { character, origin, colour, antialiased,
        QImage(bounds.size(), QImage::Format_ARGB32_Premultiplied), bounds.topLeft() });
    made.image.fill(Qt::transparent);
    if (!outline.isEmpty()) {
        QPainter painter(&made.image);
        painter.setRenderHint(QPainter::Antialiasing, antialiased);
        painter.translate(-made.topLeft);
        painter.fillPath(outline, QColor::fromRgba(colour));
    }
    return made;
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
    for (const Laid::Glyph &glyph : *m_shown->glyphs) {
        const GlyphImage &kept = glyphImage(glyph.character, placed + glyph.at, colour, antialiased);
        painter.drawImage(QPointF(kept.topLeft) + toPainter, kept.image);
    }
}

} // namespace Tavelune
