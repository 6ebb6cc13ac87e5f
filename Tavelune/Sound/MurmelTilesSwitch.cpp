/*
 * Works out the switch's next step from the tile list and the recent sounds alone, and returns it
 * with an edited copy of the tiles; applying it is left to the caller.
 */
#include "Tavelune/Sound/MurmelTilesSwitch.h"

#include <algorithm>

namespace Tavelune {

MurmelTilesSwitch::Outcome MurmelTilesSwitch::decide(
    const std::vector<MurmelCnfg> &tiles, const std::vector<Murmel> &recent)
{
    if (tiles.empty())
        return Outcome::openPanel();

    std::vector<Murmel> wereOn;
    for (const MurmelCnfg &tile : tiles) {
        if (!tile.disabled)
            wereOn.push_back(tile.murmel);
    }
    if (!wereOn.empty()) {
        std::vector<MurmelCnfg> off = tiles;
        for (MurmelCnfg &tile : off)
            tile.disabled = true;
        return Outcome::turnOff(std::move(off), std::move(wereOn));
    }

    const auto hasTile = [&tiles](Murmel m) {
        return std::ranges::any_of(tiles, [m](const MurmelCnfg &tile) { return tile.murmel == m; });
    };
    // Recent sounds without a tile drop out: with tiles white and pink, both off, and recent pink
    // and brown, only pink is restored. Volumes stay, since only `disabled` changes.
    std::vector<Murmel> restored;
    std::ranges::copy_if(recent, std::back_inserter(restored), hasTile);
    if (restored.empty())
        return Outcome::openPanel();
    std::vector<MurmelCnfg> on = tiles;
    for (MurmelCnfg &tile : on) {
        if (std::ranges::find(restored, tile.murmel) != restored.end())
            tile.disabled = false;
    }
    return Outcome::turnOn(std::move(on), std::move(restored));
}

} // namespace Tavelune
