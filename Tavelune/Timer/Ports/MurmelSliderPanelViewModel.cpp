/*
 * Holds the panel's tile list, seeded from the stored settings on first use of shared() and
 * replaced as a whole afterwards.
 */
#include "Tavelune/Timer/Ports/MurmelSliderPanelViewModel.h"

#include "Tavelune/Timer/ConfigFile.h"

namespace Tavelune {

MurmelSliderPanelViewModel::MurmelSliderPanelViewModel(std::vector<MurmelCnfg> initial)
    : items(this, std::move(initial))
{ }

void MurmelSliderPanelViewModel::applyTiles(const std::vector<MurmelCnfg> &tiles)
{
    const std::vector<MurmelCnfg> &cells = items.get();
    // With 10 cells, a list of 9 is dropped; an equal list also leaves before the assignment.
    if (tiles.empty() || tiles.size() != cells.size() || tiles == cells)
        return;
    items = tiles;
}

MurmelSliderPanelViewModel &MurmelSliderPanelViewModel::shared()
{
    static MurmelSliderPanelViewModel *model
        = new MurmelSliderPanelViewModel(MurmelCnfg::completeList(ConfigFile::stored().proMurmelConfigs));
    return *model;
}

} // namespace Tavelune
