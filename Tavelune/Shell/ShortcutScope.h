#pragma once

namespace Tavelune {

// Who handles a shortcut: a menu command, the main panel's own views, the
// control that has the focus (its explanation says which), or the desktop as
// a system-wide hot key.
enum class ShortcutScope { menu, window, focused, global };

} // namespace Tavelune
