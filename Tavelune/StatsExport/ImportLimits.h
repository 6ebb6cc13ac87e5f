#pragma once

#include <QtGlobal>

namespace Tavelune::StatsExport {

// Bounds on what an imported statistics file may bring; the defaults are the
// ones the program imports with.
struct ImportLimits
{
    qint64 maxSessions = 50000;
    qint64 maxProjects = 500;
    qint64 maxTombstones = 50000;
    qint64 maxLabelLength = 200; // characters
    qint64 maxSortOrder = 1000000; // a project's sort order stays within plus and minus this

    friend bool operator==(const ImportLimits &, const ImportLimits &) = default;
};

} // namespace Tavelune::StatsExport
