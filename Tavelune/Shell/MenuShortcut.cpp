/*
 * Copies one shortcut table row onto a menu action; a row without keys gives it an empty sequence.
 */
#include "Tavelune/Shell/MenuShortcut.h"

#include "Tavelune/Shell/ShortcutEntry.h"

#include <QAction>

namespace Tavelune {

void menuShortcut(QAction &action, ShortcutID id, bool repeats)
{
    action.setShortcut(ShortcutEntry::of(id).keySequence());
    action.setShortcutContext(Qt::WindowShortcut);
    action.setAutoRepeat(repeats);
}

} // namespace Tavelune
