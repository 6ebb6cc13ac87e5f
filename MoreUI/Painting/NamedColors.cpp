/*
 * Keeps one shared table of colours by name and resolves an entry for the scheme asked for at each
 * lookup.
 */
#include "MoreUI/Painting/NamedColors.h"

namespace MoreUI {

NamedColors &NamedColors::shared()
{
    static NamedColors colors;
    return colors;
}

QColor NamedColors::color(const QString &name, ColorScheme scheme) const
{
    const auto found = m_colors.constFind(name);
    return found == m_colors.constEnd() ? QColor(Qt::transparent) : found->resolve(scheme);
}

} // namespace MoreUI
