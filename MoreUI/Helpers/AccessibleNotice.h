#pragma once

#include <functional>

class QAccessibleEvent;

namespace MoreUI {

// Tells assistive technologies of a change (a new name, a state, an element
// shown). Qt passes an event on only while an assistive technology listens,
// and never under the offscreen platform, where even an installed update
// handler hears nothing; the observer, set by tests, hears every notice.
void tellAccessibility(QAccessibleEvent &event);
// For an event Qt has sent itself (a widget's new accessible name): the observer hears it too.
void noteAccessibility(QAccessibleEvent &event);

using AccessibleNoticeObserver = std::function<void(QAccessibleEvent &)>;
void setAccessibleNoticeObserver(AccessibleNoticeObserver observer);

} // namespace MoreUI
