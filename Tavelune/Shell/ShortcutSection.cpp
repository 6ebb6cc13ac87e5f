/*
 * Gives each section a fixed name and builds its title key from it, so renaming a section here
 * also changes the key looked up in the string table.
 */
#include "Tavelune/Shell/ShortcutSection.h"

namespace Tavelune {

QString sectionName(ShortcutSection section)
{
    switch (section) {
    case ShortcutSection::timer:
        return QStringLiteral("timer");
    case ShortcutSection::audio:
        return QStringLiteral("audio");
    case ShortcutSection::view:
        return QStringLiteral("view");
    case ShortcutSection::projects:
        return QStringLiteral("projects");
    case ShortcutSection::global:
        return QStringLiteral("global");
    }
    // Reached only by a value outside the enum. The switch has no default, so compilers can warn
    // about a new section without a name.
    return {};
}

QString titleKey(ShortcutSection section)
{
    return QStringLiteral("shortcuts_section_") + sectionName(section);
}

} // namespace Tavelune
