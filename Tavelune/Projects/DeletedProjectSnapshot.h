#pragma once

#include "Tavelune/Stats/StatsProject.h"

#include <QSet>
#include <QUuid>

namespace Tavelune {

// What the undo of a project deletion needs: the record as it was, the
// identifier it comes back under, the sessions it had and whether it was current.
struct DeletedProjectSnapshot
{
    StatsProject project;
    QUuid restoredId;
    QSet<QUuid> sessionIds; // the running session included when it belonged to the project
    bool wasCurrent = false;
    QUuid deletedId;
};

} // namespace Tavelune
