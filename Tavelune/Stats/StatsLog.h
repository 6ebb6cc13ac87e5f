#pragma once

#include <QLoggingCategory>

namespace Tavelune {

// The statistics store's log; the external merge and the restore summarise into
// the sync log.
Q_DECLARE_LOGGING_CATEGORY(lcStats)
Q_DECLARE_LOGGING_CATEGORY(lcSync)

} // namespace Tavelune
