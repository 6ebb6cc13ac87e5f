#pragma once

#include <QFont>
#include <QRectF>
#include <QStaticText>
#include <QString>

#include <optional>
#include <unordered_map>
#include <vector>

class QPainter;

namespace Tavelune {

// One line of the panel's text in one font. It draws exactly where
// QPainter::drawText would with the same rectangle and a vertical centring,
// and the same pixels.
//
// A figure in a font that is neither shaped nor kerned nor spaced is its
// characters' advances one after another on one baseline: it is measured and
// drawn from what is kept of each character (its advance, its ink, its layout,
// or for glyphs larger than Qt keeps rendered its image), so a new figure of
// digits seen before lays out, shapes and fills nothing. Any other text is laid
// out once per distinct text: a repaint or a text coming round again lays out
// nothing either.
class PanelText
{
public:
    explicit PanelText(QFont font, QString text = QString());
    Q_DISABLE_COPY_MOVE(PanelText)

    const QString &text() const { return m_text; }
    void setText(const QString &text);
    // The pen advance of the text, as QFontMetricsF::horizontalAdvance gives it.
    qreal advance() const { return m_advance; }
    // How many whole texts are kept laid out: none for figures drawn by characters.
    int laidOutTexts() const { return int(m_laid.size()); }

    // Draws the text centred on `rect`'s height, at its left or right edge,
    // unless none of its ink would fall in `exposed`: a repaint of one figure
    // then neither lays out nor draws the glyphs around it.
    void paint(QPainter &painter, const QRectF &rect, Qt::Alignment horizontal, const QRectF &exposed) const;
    // Where paint() puts the text's ink, with a margin for antialiasing: a
    // new text repaints the old ink and the new, not the line's whole height.
    QRectF inkedRect(const QRectF &rect, Qt::Alignment horizontal) const;

private:
    struct Laid
    {
        QStaticText layout;
        qreal advance = 0;
        // From the text's baseline origin, with a margin for antialiasing;
        // measured when a repaint first leaves part of the line out.
        std::optional<QRectF> ink;
    };

    // A character the font itself has, in a script Qt lays out unshaped when
    // asked to; the rest is found when first needed.
    struct Character
    {
        QChar character;
        qreal advance = 0;
        std::optional<QRectF> ink; // as Laid::ink, of the character alone
        std::optional<QStaticText> layout; // the character alone
    };

    void show(const QString &text);
    Laid &laidOut() const;
    Character *character(QChar c) const;
    QRectF inkOf() const;
    QPointF topLeftIn(const QRectF &rect, Qt::Alignment horizontal) const;
    bool drawsByCharacters(const QPainter &painter) const;
    bool drawsGlyphImages(const QPainter &painter) const;
    qreal baseline() const;
    void drawCharacters(QPainter &painter, QPointF at) const;
    void drawGlyphImages(QPainter &painter, QPointF at) const;
    void useFont(QPainter &painter) const;

    QFont m_font;
    QString m_fontKey;
    int m_pixelSize = 0;
    qreal m_height = 0;
    qreal m_ascent = 0;
    QString m_text;
    qreal m_advance = 0;
    // Whether the font lays a text out unshaped, and the shown text is made
    // only of characters it has.
    bool m_unshaped = false;
    bool m_byCharacters = false;
    mutable std::vector<Character> m_characters;
    // Characters found to be drawn by Qt's layout of the whole text.
    mutable std::vector<QChar> m_shapedCharacters;
    mutable std::optional<qreal> m_baseline;
    // The texts laid out whole lately, enough for every two-digit figure;
    // nodes stay put, so m_shown stays valid until the map is emptied.
    mutable std::unordered_map<QString, Laid> m_laid;
    mutable Laid *m_shown = nullptr;
};

} // namespace Tavelune
