#pragma once

#include "Tavelune/Stats/StatsFile.h"

namespace Tavelune::StatsExport {

// A checked, bounded and cleaned import, ready to merge or to restore from.
// `skippedRecords` counts what was left out: the records the decoding dropped
// plus the sessions the cleaning removed.
struct ImportedDatabase
{
    StatsFile file;
    qint64 skippedRecords = 0;
};

} // namespace Tavelune::StatsExport
