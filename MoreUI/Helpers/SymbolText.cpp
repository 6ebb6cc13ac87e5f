/*
 * Turns symbols into HTML fragments by rendering each to an image, encoding it as PNG and placing
 * the bytes in the markup as a data URI, so the text needs no outside resource. The callers differ
 * in how they choose the side length and in what they wrap around the image.
 */
#include "MoreUI/Helpers/SymbolText.h"

#include "MoreUI/Painting/Fonts.h"
#include "MoreUI/Painting/SymbolIcons.h"

#include <QBuffer>
#include <QFontMetrics>
#include <QGuiApplication>

#include <algorithm>
#include <cmath>

namespace MoreUI {

namespace {

// The symbol as an inline square image `side` pixels across, embedded in the text.
QString symbolImage(const QString &name, int side, const QColor &color)
{
    const QImage image = SymbolIcons::image(name, QSizeF(side, side), color, 2);
    if (image.isNull())
        return {};
    // The base64 alphabet has no percent sign, so the second arg() cannot mistake image data for a
    // placeholder. That one call fills both the width and the height.
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return QStringLiteral(
        "<img src=\"data:image/png;base64,%1\" width=\"%2\" height=\"%2\" style=\"vertical-align: middle\">")
        .arg(QString::fromLatin1(png.toBase64()))
        .arg(side);
}

} // namespace

QString sfSymbol(const QString &name, const QColor &color)
{
    return symbolImage(name, QFontMetrics(QGuiApplication::font()).height(), color);
}

QString sfIcon(const QString &name, double size, QFont::Weight weight, const QColor &color)
{
    // As tall as the font's capitals, not as its whole line.
    const int side = std::max(1, int(std::lround(QFontMetricsF(Fonts::text(size, weight)).capHeight())));
    // For an unknown symbol the span is still returned, with nothing inside.
    return QStringLiteral("<span style=\"font-size: %1pt; font-weight: %2\">%3</span>")
        .arg(size)
        .arg(int(weight))
        .arg(symbolImage(name, side, color));
}

QString sfSymbolAndText(const QString &sysName, const QString &text, const QColor &color)
{
    // Escaping turns "a<b" into "a&lt;b". The space stays even when the symbol gives no image.
    return sfSymbol(sysName, color) + u' ' + text.toHtmlEscaped();
}

QIcon asSfSymbol(const QString &name, const QColor &color)
{
    return SymbolIcons::icon(name, color);
}

} // namespace MoreUI
