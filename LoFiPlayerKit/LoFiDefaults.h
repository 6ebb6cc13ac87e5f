#pragma once

#include "Platform/UserDefaults.h"

namespace LoFiPlayerKit {

// Moves the player's older settings keys to their current names, once per
// process and once per user account ("LoFiPlayer.defaultsMigration_v1").
// Every reader or writer of a "LoFiPlayer." setting runs it first.
void migrateLoFiDefaults();

// The module's settings store, with the migration done.
Platform::UserDefaults &lofiDefaults();

} // namespace LoFiPlayerKit
