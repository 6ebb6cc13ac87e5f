#pragma once

#include "Tavelune/Timer/Murmel.h"
#include "Tavelune/Timer/MurmelCnfg.h"

#include <vector>

namespace Tavelune {

// The sounds on/off switch over the tile list: switch every tile off and remember
// which were on, or switch the remembered ones back on, or, with nothing to switch,
// send the user to the sound panel.
class MurmelTilesSwitch
{
public:
    struct Outcome
    {
        enum class Kind { turnOff, turnOn, openPanel };

        Kind kind = Kind::openPanel;
        std::vector<MurmelCnfg> tiles; // the tile list to apply
        std::vector<Murmel> sounds; // turnOff: the sounds remembered; turnOn: the sounds restored

        bool operator==(const Outcome &) const = default;

        static Outcome turnOff(std::vector<MurmelCnfg> tiles, std::vector<Murmel> sounds)
        {
            return { Kind::turnOff, std::move(tiles), std::move(sounds) };
        }
        static Outcome turnOn(std::vector<MurmelCnfg> tiles, std::vector<Murmel> sounds)
        {
            return { Kind::turnOn, std::move(tiles), std::move(sounds) };
        }
        static Outcome openPanel() { return {}; }
    };

    // With a tile on: turnOff, every tile off, remembering the sounds that were on
    // (in tile order). Else, when some recent sounds have tiles: turnOn of those
    // (in the order given). Else, and always for an empty list: openPanel.
    static Outcome decide(const std::vector<MurmelCnfg> &tiles, const std::vector<Murmel> &recent);
};

} // namespace Tavelune
