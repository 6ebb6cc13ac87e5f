#include "Tavelune/MainWindow/PanelGlyphImages.h"

#include <QPainter>
#include <QPainterPath>

namespace Tavelune {

namespace {

// Enough for the digits of the figures shown at their places, in two colours.
constexpr size_t kKeptGlyphImages = 64;

} // namespace

PanelGlyphImages &PanelGlyphImages::shared()
{
    static PanelGlyphImages images;
    return images;
}

// The glyph's outline made where Qt makes it and filled as Qt fills a large
// text: the image holds exactly the pixels Qt would draw for it. (Where the
// edges of two glyphs share a pixel, theirs are laid one over the other; a
// figure's digits keep apart.)
const PanelGlyphImages::Image &PanelGlyphImages::image(
    const QFont &font, const QString &fontKey, QChar character, QPointF origin, QRgb colour, bool antialiased)
{
    for (const Kept &kept : m_kept) {
        if (kept.character == character && kept.origin == origin && kept.colour == colour
            && kept.antialiased == antialiased && kept.fontKey == fontKey)
            return kept.image;
    }
    if (m_kept.size() >= kKeptGlyphImages)
        m_kept.clear();
    if (m_kept.capacity() < kKeptGlyphImages)
        m_kept.reserve(kKeptGlyphImages);
    QPainterPath outline;
    outline.setFillRule(Qt::WindingFill);
    outline.addText(origin, font, QString(character));
    // One pixel round the outline's bounds for antialiasing.
    const QRect bounds = outline.boundingRect().toAlignedRect().adjusted(-1, -1, 1, 1);
    Kept &made = m_kept.emplace_back(Kept { fontKey, character, origin, colour, antialiased,
        Image { QImage(bounds.size(), QImage::Format_ARGB32_Premultiplied), bounds.topLeft() } });
    made.image.image.fill(Qt::transparent);
    if (!outline.isEmpty()) {
        QPainter painter(&made.image.image);
        painter.setRenderHint(QPainter::Antialiasing, antialiased);
        painter.translate(-made.image.topLeft);
        painter.fillPath(outline, QColor::fromRgba(colour));
    }
    ++m_filled;
    return made.image;
}

} // namespace Tavelune
