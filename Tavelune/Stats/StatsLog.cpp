/*
 * Defines the two logging categories, both enabled from info level up by default.
 */
#include "Tavelune/Stats/StatsLog.h"

namespace Tavelune {

Q_LOGGING_CATEGORY(lcStats, "tavelune.stats", QtInfoMsg)
Q_LOGGING_CATEGORY(lcSync, "tavelune.sync", QtInfoMsg)

} // namespace Tavelune
