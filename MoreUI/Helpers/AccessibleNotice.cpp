/*
 * Sends accessibility events to Qt and to one optional observer, and can silence Qt's side for a
 * scope. The observer and the nesting depth are process-wide and have no lock. Silencing swaps
 * Qt's update handler, so the observer still hears events passed here directly.
 */
#include "MoreUI/Helpers/AccessibleNotice.h"

#include <QAccessible>

namespace MoreUI {

namespace {

AccessibleNoticeObserver &observer()
{
    static AccessibleNoticeObserver current;
    return current;
}

struct Quiet
{
    int depth = 0;
    QAccessible::UpdateHandler outer = nullptr; // the handler before the first quiet one
};

Quiet &quiet()
{
    static Quiet current;
    return current;
}

void dropEvent(QAccessibleEvent *)
{ }

} // namespace

AccessibleQuiet::AccessibleQuiet()
{
    // Only the outermost guard swaps handlers: two nested ones count 1, 2, 1, 0, and the saved
    // handler returns at 0.
    if (quiet().depth++ == 0)
        quiet().outer = QAccessible::installUpdateHandler(&dropEvent);
}

AccessibleQuiet::~AccessibleQuiet()
{
    if (--quiet().depth == 0)
        QAccessible::installUpdateHandler(quiet().outer);
}

void tellAccessibility(QAccessibleEvent &event)
{
    noteAccessibility(event);
    QAccessible::updateAccessibility(&event);
}

bool accessibilityListens()
{
    return observer() || QAccessible::isActive();
}

void noteAccessibility(QAccessibleEvent &event)
{
    if (observer())
        observer()(event);
}

void setAccessibleNoticeObserver(AccessibleNoticeObserver newObserver)
{
    observer() = std::move(newObserver);
}

} // namespace MoreUI
