#pragma once

#include "Tavelune/Projects/FreeFlowSlot.h"
#include "Tavelune/Stats/StatsProject.h"
#include "Tavelune/StatsPanel/StatsProjectChip.h"
#include "Tavelune/StatsPanel/StatsProjectFilterStore.h"

#include <QList>

namespace Tavelune {

// What the project filter chips need of the statistics page's view model:
// the store of the current filter (observed), the selection of a filter
// (which stores it and rebuilds the page; the current one changes nothing)
// and the chip list for the projects in their order.
class StatsProjectFilterSelection
{
public:
    virtual ~StatsProjectFilterSelection() = default;

    virtual StatsProjectFilterStore &filterStore() const = 0;
    virtual void selectFilter(const StatsProjectFilter &filter) = 0;
    // All first, then the active projects with the Free Flow chip at its slot.
    virtual QList<StatsProjectChip> chips(
        const QList<StatsProject> &projects, const FreeFlowSlot &slot) const = 0;
};

} // namespace Tavelune
