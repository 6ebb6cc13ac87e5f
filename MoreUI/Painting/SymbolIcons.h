#pragma once

#include <QByteArray>
#include <QColor>
#include <QHash>
#include <QIcon>
#include <QImage>
#include <QPainter>
#include <QRectF>
#include <QString>

namespace MoreUI::SymbolIcons {

// The program's symbols by name ("play.fill", "gearshape"), each an SVG of the
// Phosphor set compiled in under :/icons. A name ending in ".fill" shows the
// icon's fill weight. The list is the mapping file :/icons/symbols.txt; names
// holding "/" or ".." are never looked up.

// The mapping file's entries: symbol name -> SVG resource path. Comment lines
// start with "#"; a line whose icon name is not plain letters, digits and
// dashes is skipped.
QHash<QString, QString> readMapping(const QByteArray &mapping);

bool contains(const QString &symbol);
// The SVG text of a symbol, or an empty array when the mapping lacks it.
QByteArray svg(const QString &symbol);

// The symbol in `color`, centred in a square image of `size` logical pixels
// rendered at `devicePixelRatio`; a null image for an unknown symbol. Each
// symbol is parsed once; its images are drawn once and kept in a small cache
// (at most imageCacheBytes) by pixel size, colour and ratio.
QImage image(const QString &symbol, const QSizeF &size, const QColor &color, qreal devicePixelRatio);
// Draws the symbol into `rect` (kept square and centred) at the painter's
// device-pixel ratio. The colour's alpha goes to the painter's opacity, so
// that a symbol fading in or out is one cached image.
void paint(QPainter &painter, const QRectF &rect, const QString &symbol, const QColor &color);
// The part of `rect` that paint() covers with the symbol's pixels; an empty
// rectangle for an unknown symbol.
QRectF inkedRect(const QRectF &rect, const QString &symbol, const QColor &color, qreal devicePixelRatio);

inline constexpr qsizetype imageCacheBytes = 4 * 1024 * 1024;

// How many symbols have been parsed and images drawn since the process began.
struct Work
{
    int parsed = 0;
    int drawn = 0;
};
Work workDone();
// An icon that renders the symbol in `color` at whatever size and ratio it is
// asked for; a null icon for an unknown symbol.
QIcon icon(const QString &symbol, const QColor &color);

} // namespace MoreUI::SymbolIcons
