#pragma once

#include <QChar>
#include <QColor>
#include <QFont>
#include <QImage>
#include <QPoint>
#include <QString>

#include <vector>

namespace Tavelune {

// Glyphs too large for Qt's cache of rendered glyphs, each filled once as Qt
// fills a large text and kept for the process: Qt itself would load the glyph
// from the font file, make its outline and fill it on every draw. An image
// depends on the glyph, the font and its size, the colour, antialiasing and
// where its origin lies on the device: Qt flattens an outline's curves where
// it fills them, so the same glyph a whole pixel away may differ at its edges.
// Few are kept; main thread only.
class PanelGlyphImages final
{
public:
    struct Image
    {
        QImage image;
        QPoint topLeft; // on the device
    };

    static PanelGlyphImages &shared();

    // The glyph of `character` with its origin at `origin` in device pixels,
    // where Qt puts it: in 64ths of a pixel.
    const Image &image(const QFont &font, const QString &fontKey, QChar character, QPointF origin,
        QRgb colour, bool antialiased);

    // How many images were filled since the process began.
    int filled() const { return m_filled; }

private:
    struct Kept
    {
        QString fontKey;
        QChar character;
        QPointF origin;
        QRgb colour = 0;
        bool antialiased = true;
        Image image;
    };

    std::vector<Kept> m_kept;
    int m_filled = 0;
};

} // namespace Tavelune
