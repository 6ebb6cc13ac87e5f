#pragma once

#include <QFont>
#include <QImage>
#include <QRectF>
#include <QStaticText>
#include <QString>

#include <optional>
#include <unordered_map>
#include <vector>

class QPainter;

namespace Tavelune {

// One line of the panel's text in one font, laid out once per distinct text:
// a repaint, a question about its width or a figure coming round again shapes
// nothing. It draws exactly where QPainter::drawText would with the same
// rectangle and a vertical centring, and the same pixels.
//
// Qt keeps rendered glyphs only up to 64 device pixels; larger ones it loads
// from the font file, turns into an outline and fills on every draw. The text
// keeps each such glyph it has filled at its place, as an image, so a figure
// whose digits have been drawn there before is only copied.
class PanelText
{
public:
    explicit PanelText(QFont font, QString text = QString());
    Q_DISABLE_COPY_MOVE(PanelText)

    const QString &text() const { return m_text; }
    void setText(const QString &text);
    // The pen advance of the text, as QFontMetricsF::horizontalAdvance gives it.
    qreal advance() const { return m_shown->advance; }

    // Draws the text centred on `rect`'s height, at its left or right edge,
    // unless none of its ink would fall in `exposed`: a repaint of one figure
    // then neither lays out nor fills the glyphs around it.
    void paint(QPainter &painter, const QRectF &rect, Qt::Alignment horizontal, const QRectF &exposed) const;

private:
    struct Laid
    {
        QStaticText layout;
        qreal advance = 0;
        // From the text's baseline origin, with a margin for antialiasing;
        // measured when a repaint first leaves part of the line out.
        std::optional<QRectF> ink;
        // Each character's glyph and where its origin lies from the line's top
        // left, found when the text is first drawn in a size Qt does not keep;
        // none unless the font lays the text out unshaped.
        struct Glyph
        {
            QChar character;
            QPointF at;
        };
        std::optional<std::vector<Glyph>> glyphs;
    };

    // One glyph filled in one colour with its origin at `origin` in device
    // pixels; the image's top left lies at `topLeft`.
    struct GlyphImage
    {
        QChar character;
        QPointF origin;
        QRgb colour = 0;
        bool antialiased = true;
        QImage image;
        QPoint topLeft;
    };

    void show(const QString &text);
    std::optional<qreal> unshapedAdvance(QChar character) const;
    std::optional<qreal> unshapedAdvance(const QString &text) const;
    bool drawsGlyphImages(const QPainter &painter) const;
    const std::vector<Laid::Glyph> &glyphsOf(Laid &laid) const;
    const GlyphImage &glyphImage(QChar character, QPointF origin, QRgb colour, bool antialiased) const;
    void drawGlyphImages(QPainter &painter, QPointF at) const;

    QFont m_font;
    int m_pixelSize = 0;
    qreal m_height = 0;
    qreal m_ascent = 0;
    QString m_text;
    // The texts shown lately, enough for every two-digit figure; nodes stay put,
    // so m_shown stays valid until the map is emptied.
    std::unordered_map<QString, Laid> m_laid;
    Laid *m_shown = nullptr;
    // Few: a figure's digits take the same few places.
    mutable std::vector<GlyphImage> m_glyphImages;
    // A font that is neither shaped nor kerned nor spaced lays a text of
    // characters it has out as their advances one after another, on one
    // baseline: a new figure is then measured and placed without a layout.
    bool m_unshaped = false;
    mutable std::vector<std::pair<QChar, std::optional<qreal>>> m_characterAdvances;
    mutable std::optional<qreal> m_baseline;
};

} // namespace Tavelune
