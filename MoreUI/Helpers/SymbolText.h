#pragma once

#include <QColor>
#include <QFont>
#include <QIcon>
#include <QString>

namespace MoreUI {

// Symbols mixed into rich text (Qt::RichText labels), so that they flow and
// size with the words around them. Each is an inline image of the symbol in
// `color`; an unknown symbol gives no image.

// The symbol as tall as a line of the application's font.
QString sfSymbol(const QString &name, const QColor &color);
// The symbol as tall as the capitals of the text font of `size` points and
// that weight, inside a span of that font so that text joined to it takes it too.
QString sfIcon(const QString &name, double size, QFont::Weight weight, const QColor &color);
// The symbol, one space and `text` (shown as it stands, not as markup).
QString sfSymbolAndText(const QString &sysName, const QString &text, const QColor &color);
// The symbol as an icon.
QIcon asSfSymbol(const QString &name, const QColor &color);

} // namespace MoreUI
