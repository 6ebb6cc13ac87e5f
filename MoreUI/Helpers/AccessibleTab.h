#pragma once

class QAbstractButton;
class QWidget;

namespace MoreUI {

// A button that is one of a row of which one is chosen (a page of a pager, a
// segment of a switch): assistive technologies read it as a page tab, selected
// while it is the chosen one, whose press action clicks it. The tabs of one
// parent make one tab list: the arrows, Home and End move the focus to
// another of them and choose it (press it unless it is the chosen one), and
// the window's shortcuts on those keys wait while a tab has the focus. Call
// once the button is made; what Qt made for it before is replaced.
void makeAccessibleTab(QAbstractButton &button);

// Whether it is the chosen one; a change is told to assistive technologies.
void setAccessibleTabSelected(QAbstractButton &button, bool selected);
bool accessibleTabSelected(const QAbstractButton &button);

// Whether `widget` is such a tab: it takes the arrows, Home and End.
bool isAccessibleTab(const QWidget &widget);

} // namespace MoreUI
