#pragma once

#include <QLoggingCategory>

namespace LoFiPlayerKit {

// The module's two log channels, kept in release builds: "io" for rejected
// input and storage trouble, "ui" for the page's view plumbing.
Q_DECLARE_LOGGING_CATEGORY(ioLog)
Q_DECLARE_LOGGING_CATEGORY(uiLog)

} // namespace LoFiPlayerKit
