#pragma once

#include "Tavelune/Stats/TimerSession.h"

namespace Tavelune {

// The running session as the ledger's live row shows it, heartbeat fields
// normalised so that a heartbeat changes nothing.
struct StatsLiveSession
{
    TimerSession session;
    bool paused = false;

    friend bool operator==(const StatsLiveSession &, const StatsLiveSession &) = default;
};

} // namespace Tavelune
