#pragma once

#include <QString>

namespace Tavelune {

// The groups of the shortcuts list, in their order.
enum class ShortcutSection { timer, audio, view, projects, global };

// "timer", "audio", "view", "projects", "global" (not toString, as for ShortcutID).
QString sectionName(ShortcutSection section);
// The string-table key of the group's title: "shortcuts_section_" and the name.
QString titleKey(ShortcutSection section);

} // namespace Tavelune
