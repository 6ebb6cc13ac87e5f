/*
 * Holds one process-wide set of flags and emits changed() only when a setter really alters one.
 */
#include "MoreUI/Painting/AccessibilityFlags.h"

namespace MoreUI {

AccessibilityFlags &AccessibilityFlags::shared()
{
    static AccessibilityFlags flags;
    return flags;
}

void AccessibilityFlags::change(bool &flag, bool on)
{
    if (flag == on)
        return;
    flag = on;
    emit changed();
}

} // namespace MoreUI
