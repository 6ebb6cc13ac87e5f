#pragma once

class QAbstractButton;

namespace MoreUI {

// A button that is one of a row of which one is chosen (a page of a pager, a
// segment of a switch): assistive technologies read it as a page tab, selected
// while it is the chosen one, whose press action clicks it. Call once the
// button is made; what Qt made for it before is replaced.
void makeAccessibleTab(QAbstractButton &button);

// Whether it is the chosen one; a change is told to assistive technologies.
void setAccessibleTabSelected(QAbstractButton &button, bool selected);
bool accessibleTabSelected(const QAbstractButton &button);

} // namespace MoreUI
