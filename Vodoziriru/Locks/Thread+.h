#pragma once

#include <QString>

namespace Vodoziriru::Thread {

// A name for the calling context, for trace and log lines: the label of the
// dispatch queue whose work is running ("main" on the main thread), else the
// thread's own description.
QString dbgName();

} // namespace Vodoziriru::Thread
