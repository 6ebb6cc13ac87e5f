#pragma once

class QWidget;

namespace MoreUI {

// Animations switched off for a widget and everything inside it: animated
// values owned there jump to their targets, whatever animation was asked for.
void setAnimationsDisabled(QWidget *subtree, bool disabled = true);
// False when the widget or one of its ancestors has animations switched off.
bool animationsEnabled(const QWidget *widget);

} // namespace MoreUI
