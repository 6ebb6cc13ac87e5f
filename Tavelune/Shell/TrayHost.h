#pragma once

#include <cstdint>

namespace Tavelune::TrayHost {

// Whether a tray host runs now: a status-notifier host registered with the
// session bus's watcher, or an XEmbed tray that owns the screen's tray
// selection. Asked without Qt, which settles once per run, at its first
// question, whether the D-Bus tray exists. Each question waits for the bus's
// or the X server's answer; `TrayHostWatcher` keeps the answer. Main thread.
bool isRunning();
bool statusNotifierHostRegistered();

// The window that owns the screen's XEmbed tray selection, or 0.
uint32_t xembedTrayOwner();

// The X atom of `name`, made if need be; 0 without an X server.
uint32_t atom(const char *name);

// Asks the X server to report the end of `window`, another client's window, to
// this program (its DestroyNotify).
void watchWindowEnd(uint32_t window);

} // namespace Tavelune::TrayHost
