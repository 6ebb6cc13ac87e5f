#pragma once

#include <QtGlobal>

namespace Tavelune {

// What a restore from a backup changed, with the re-creations of its plan.
struct StatsRestoreSummary
{
    bool changed = false;
    qint64 sessionsAdded = 0;
    qint64 projectsDelta = 0;
    qint64 tombstonesDelta = 0;
    qint64 sessionsChanged = 0;
    qint64 sessionsRemoved = 0;
    qint64 resurrectedProjects = 0;
    qint64 resurrectedSessions = 0;
    qint64 relinkedSessions = 0;
    qint64 skipped = 0;
    qint64 maxHops = 0;

    friend bool operator==(const StatsRestoreSummary &, const StatsRestoreSummary &) = default;
};

} // namespace Tavelune
