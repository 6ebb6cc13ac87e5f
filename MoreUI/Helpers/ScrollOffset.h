#pragma once

#include "MoreUI/Painting/AnimationClock.h"

#include <QPoint>
#include <QSize>

class QAbstractScrollArea;

namespace MoreUI {

// The scrolled distance of a scroll area's content: its scroll bars' values.
QPoint contentOffset(const QAbstractScrollArea *area);
// Scrolls to `offset` at once, or over 0.3 s on the ease-in-out curve. A
// new call takes over from a scroll under way.
void setContentOffset(QAbstractScrollArea *area, QPoint offset, bool animated = false,
    const AnimationClock &clock = AnimationClock::system());
// The offset plus the visible size: how far the content is seen on each axis.
QSize contentSizeFixed(const QAbstractScrollArea *area);

} // namespace MoreUI
