#pragma once

#include <Qt>

class QWidget;

namespace MoreUI {

// Whether a focused control uses a key itself: Space presses a button and
// Return one that is not a switch, the arrows move a slider or walk a list,
// the options of a group or the tabs of a tab list (with Home and End), a
// text field takes the keys it edits with. A window's bare-key commands leave
// such a key to the control. Keys with Ctrl or Meta held are never the
// control's here.
bool focusedControlTakesKey(const QWidget *focus, int key, Qt::KeyboardModifiers modifiers);

// A widget that takes typed text while it has the focus.
bool takesText(const QWidget *widget);

// A checkable button that Return and Enter press as well as Space: a switch
// leaves them to its window's default action unless it is marked so.
void setReturnPresses(QWidget &button);

} // namespace MoreUI
