#pragma once

class QPainterPath;
class QWidget;

namespace MoreUI {

// Frameless popups draw their own rounded outline. Where a compositor runs
// they are translucent windows; elsewhere the corners would show black, so
// the window is cut to its outline with a shape mask instead.

// Call before the window is first shown. Returns whether it is translucent.
bool preparePopupWindow(QWidget *window);
// Cuts a non-translucent window to `outline` (in the window's coordinates).
void shapePopupWindow(QWidget *window, const QPainterPath &outline);
// Gives the window the colours `from` draws in: a window takes the
// application's palette, not its parent's.
void takePalette(QWidget *window, const QWidget *from);

} // namespace MoreUI
