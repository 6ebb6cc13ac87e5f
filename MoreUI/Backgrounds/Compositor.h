#pragma once

namespace MoreUI {

// Whether the desktop composites windows, so that a translucent window
// shows what lies behind it: always under Wayland; under X11 when a
// compositing manager owns the screen's _NET_WM_CM_S<n> selection.
bool compositorAvailable();

} // namespace MoreUI
