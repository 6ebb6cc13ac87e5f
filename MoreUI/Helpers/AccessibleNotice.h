#pragma once

#include <functional>

class QAccessibleEvent;

namespace MoreUI {

// Tells assistive technologies of a change (a new name, a state, an element
// shown). Qt passes an event on only while an assistive technology listens,
// and never under the offscreen platform, where even an installed update
// handler hears nothing; the observer, set by tests, hears every notice.
void tellAccessibility(QAccessibleEvent &event);
// Whether a notice reaches anyone now: an assistive technology, or the observer.
// What is built only to be told is not built while this is false.
bool accessibilityListens();
// For an event Qt has sent itself (a widget's new accessible name): the observer hears it too.
void noteAccessibility(QAccessibleEvent &event);

// While one lives, Qt tells assistive technologies nothing: around widgets
// being made, whose first names, values and states are no changes to tell (a
// screen reader reads them once the widgets are shown).
class AccessibleQuiet
{
public:
    AccessibleQuiet();
    ~AccessibleQuiet();
    AccessibleQuiet(const AccessibleQuiet &) = delete;
    AccessibleQuiet &operator=(const AccessibleQuiet &) = delete;
};

using AccessibleNoticeObserver = std::function<void(QAccessibleEvent &)>;
void setAccessibleNoticeObserver(AccessibleNoticeObserver observer);

} // namespace MoreUI
