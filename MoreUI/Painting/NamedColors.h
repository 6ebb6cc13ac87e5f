#pragma once

#include "MoreUI/Helpers/DynamicColor.h"

#include <QHash>
#include <QString>

namespace MoreUI {

// Colours the program names in its own resources ("mainColor"), each with a
// light and a dark value. The module ships none: the program registers the
// ones its styles look up, and an unknown name draws nothing.
class NamedColors
{
public:
    static NamedColors &shared();

    void set(const QString &name, const DynamicColor &color) { m_colors.insert(name, color); }
    // The colour for the scheme; transparent for a name never set.
    QColor color(const QString &name, ColorScheme scheme) const;

private:
    QHash<QString, DynamicColor> m_colors;
};

} // namespace MoreUI
