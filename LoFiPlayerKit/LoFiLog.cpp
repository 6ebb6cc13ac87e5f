/*
 * Defines the two logging categories that the header declares for the module.
 */
#include "LoFiPlayerKit/LoFiLog.h"

namespace LoFiPlayerKit {

Q_LOGGING_CATEGORY(ioLog, "org.tavelune.lofi.io")
Q_LOGGING_CATEGORY(uiLog, "org.tavelune.lofi.ui")

} // namespace LoFiPlayerKit
