#pragma once

class QWidget;

namespace MoreUI {

// Ctrl+W closes the window, as it does in the desktop's programs, whatever
// control of the window has the focus. Adding it again changes nothing.
void addCloseShortcut(QWidget &window);

} // namespace MoreUI
