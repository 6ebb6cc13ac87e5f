#include "MoreUI/Helpers/AccessibleNotice.h"

#include <QAccessible>

namespace MoreUI {

namespace {

AccessibleNoticeObserver &observer()
{
    static AccessibleNoticeObserver current;
    return current;
}

} // namespace

void tellAccessibility(QAccessibleEvent &event)
{
    noteAccessibility(event);
    QAccessible::updateAccessibility(&event);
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
