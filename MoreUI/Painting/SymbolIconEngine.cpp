/*
 * Hands QIcon's requests to the SymbolIcons functions: paint() and pixmap() both take their colour
 * from colorFor(), and the engine itself holds just a symbol name and a colour.
 */
#include "MoreUI/Painting/SymbolIconEngine.h"

#include "MoreUI/Painting/SymbolIcons.h"

#include <QPainter>
#include <QPixmap>

namespace MoreUI {

SymbolIconEngine::SymbolIconEngine(QString symbol, QColor color)
    : m_symbol(std::move(symbol))
    , m_color(color)
{ }

QColor SymbolIconEngine::colorFor(QIcon::Mode mode) const
{
    QColor c = m_color;
    // Halves the alpha the colour already has, so a translucent symbol stays in proportion: 0.8
    // becomes 0.4.
    if (mode == QIcon::Disabled)
        c.setAlphaF(c.alphaF() / 2);
    return c;
}

void SymbolIconEngine::paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State)
{
    SymbolIcons::paint(*painter, rect, m_symbol, colorFor(mode));
}

QPixmap SymbolIconEngine::pixmap(const QSize &size, QIcon::Mode mode, QIcon::State)
{
    return QPixmap::fromImage(SymbolIcons::image(m_symbol, size, colorFor(mode), 1.0));
}

QSize SymbolIconEngine::actualSize(const QSize &size, QIcon::Mode, QIcon::State)
{
    return size;
}

QIconEngine *SymbolIconEngine::clone() const
{
    return new SymbolIconEngine(m_symbol, m_color);
}

} // namespace MoreUI
