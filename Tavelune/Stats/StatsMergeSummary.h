#pragma once

#include <QtGlobal>

namespace Tavelune {

// What merging an external database changed in the live one.
struct StatsMergeSummary
{
    bool changed = false;
    qint64 sessionsAdded = 0;
    qint64 projectsDelta = 0;
    qint64 tombstonesDelta = 0;
    qint64 sessionsChanged = 0;
    qint64 sessionsRemoved = 0;

    friend bool operator==(const StatsMergeSummary &, const StatsMergeSummary &) = default;
};

} // namespace Tavelune
