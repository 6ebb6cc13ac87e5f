#pragma once

#include "Tavelune/StatsExport/ImportError.h"
#include "Vodoziriru/Extensions/Error.h"

#include <variant>

namespace Tavelune::StatsExport {

// Why an import ended before its confirmation: a refused file, or the
// system's own error while opening or reading it, passed on as it came.
struct ImportFailure
{
    std::variant<ImportError, Vodoziriru::Error> reason;

    // The line for the diagnostic log.
    QString description() const;
    // The string-table key of the alert text; read errors show as unreadable.
    QString messageKey() const;
};

} // namespace Tavelune::StatsExport
