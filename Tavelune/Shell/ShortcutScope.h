#pragma once

namespace Tavelune {

// Who handles a shortcut: a menu command, the main panel's own views, or the
// desktop as a system-wide hot key.
enum class ShortcutScope { menu, window, global };

} // namespace Tavelune
