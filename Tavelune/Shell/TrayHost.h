#pragma once

#include <cstdint>

namespace Tavelune::TrayHost {

// Whether a tray host runs now: a status-notifier host registered with the
// session bus's watcher, or an XEmbed tray that owns the screen's tray
// selection. Asked without Qt, which settles once per run, at its first
// question, whether the D-Bus tray exists. Each call asks the bus and the X
// server and waits for their answers; `TrayHostWatcher` keeps the answer. Main thread.
bool isRunning();

// The window that owns the screen's XEmbed tray selection, or 0.
uint32_t xembedTrayOwner();

// The atom of the screen's XEmbed tray selection, or 0 without an X server.
uint32_t xembedTraySelection();

} // namespace Tavelune::TrayHost
