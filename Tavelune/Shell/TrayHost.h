#pragma once

namespace Tavelune::TrayHost {

// Whether a tray host runs now: a status-notifier host registered with the
// session bus's watcher, or an XEmbed tray that owns the screen's tray
// selection. Asked without Qt, which settles once per run, at its first
// question, whether the D-Bus tray exists. Main thread.
bool isRunning();

} // namespace Tavelune::TrayHost
