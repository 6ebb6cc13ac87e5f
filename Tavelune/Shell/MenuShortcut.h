#pragma once

#include "Tavelune/Shell/ShortcutID.h"

class QAction;

namespace Tavelune {

// Gives a menu command its key from the shortcut table, active while its
// window (the main panel) is the active window. `repeats` lets a held key act again.
void menuShortcut(QAction &action, ShortcutID id, bool repeats = false);

} // namespace Tavelune
