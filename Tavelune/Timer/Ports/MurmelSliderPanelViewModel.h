#pragma once

#include "Tavelune/Timer/MurmelCnfg.h"

#include "Vodoziriru/Flow/ObservableObject.h"
#include "Vodoziriru/Flow/Published.h"

#include <vector>

namespace Tavelune {

// The tile settings shown in the sound panel, one per catalogue sound. Main thread.
class MurmelSliderPanelViewModel final : public Vodoziriru::ObservableObject
{
public:
    explicit MurmelSliderPanelViewModel(std::vector<MurmelCnfg> items);

    // Takes a whole tile list: with as many entries as there are cells (and at least
    // one), every cell that differs takes the entry at its position; a list of another
    // length changes nothing.
    void applyTiles(const std::vector<MurmelCnfg> &tiles);

    Vodoziriru::Published<std::vector<MurmelCnfg>> items;

    // Made on first use from the stored tile settings.
    static MurmelSliderPanelViewModel &shared();
};

} // namespace Tavelune
