#pragma once

#include "Tavelune/Timer/MurmelCnfg.h"

#include "Vodoziriru/Flow/ObservableObject.h"
#include "Vodoziriru/Flow/Published.h"

namespace Tavelune {

// One tile of the sound panel. A tile slider edits only its cell; every
// assignment, also of an equal value, notifies. Main thread.
class MurmelCell final : public Vodoziriru::ObservableObject
{
public:
    explicit MurmelCell(const MurmelCnfg &initial)
        : cnfg(this, initial)
    { }

    Vodoziriru::Published<MurmelCnfg> cnfg;
};

} // namespace Tavelune
