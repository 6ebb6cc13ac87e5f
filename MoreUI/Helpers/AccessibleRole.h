#pragma once

#include <QAccessible>

class QWidget;

namespace MoreUI {

// Gives a widget the role assistive technologies read it by, where Qt's own
// differs: the heading over a block, one element for a row whose name says
// all its texts (its children are then not read again), or a window frame.
// A label's text is its name unless it has an accessible name. Call once the
// widget is made; what Qt made for it before is replaced.
enum class AccessibleChildren { kept, folded };
void setAccessibleRole(
    QWidget &widget, QAccessible::Role role, AccessibleChildren children = AccessibleChildren::kept);

} // namespace MoreUI

namespace MoreUI {

// Leaves a decoration (an icon beside a title that says the same) out of what
// assistive technologies read: Qt 6.4's widget accessibility skips, among a
// widget's children, those with the object name of its rubber band.
void hideFromAccessibility(QWidget &decoration);
// The same for a while (a page slid out of view), with all it holds; the
// widget's own object name comes back when it is shown again.
void setHiddenFromAccessibility(QWidget &widget, bool hidden);

} // namespace MoreUI
