/*
 * Stores the switch as a dynamic property on the widget and answers queries by walking up its
 * parents, so children added later are covered too.
 */
#include "MoreUI/Painting/AnimationSwitch.h"

#include <QWidget>

namespace MoreUI {

namespace {

constexpr char animationsDisabledProperty[] = "moreui_animationsDisabled";

} // namespace

void setAnimationsDisabled(QWidget *subtree, bool disabled)
{
    // Set before the signal, so listeners that query animationsEnabled() see the new state.
    subtree->setProperty(animationsDisabledProperty, disabled);
    emit AnimationSwitches::shared().switched(subtree);
}

bool animationsEnabled(const QWidget *widget)
{
    for (const QWidget *w = widget; w; w = w->parentWidget())
        if (w->property(animationsDisabledProperty).toBool())
            return false;
    return true;
}

AnimationSwitches &AnimationSwitches::shared()
{
    static AnimationSwitches switches;
    return switches;
}

} // namespace MoreUI
