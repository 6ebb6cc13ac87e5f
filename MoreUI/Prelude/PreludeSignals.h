#pragma once

#include "Vodoziriru/Flow/Pool.h"

#include <memory>

namespace MoreUI {

namespace Signal {
// Sent whenever the current page of any prelude tab view changes; it says
// nothing about which one.
struct CurrIdxUpd
{
};
} // namespace Signal

// The one pool, made on first use on the global default queue, through whose
// signal service every prelude navigation and controller talk.
const std::shared_ptr<Vodoziriru::Flow::Pool> &preludeSignalPool();

} // namespace MoreUI
