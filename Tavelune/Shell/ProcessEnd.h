#pragma once

namespace Tavelune {

// Ends the program once its own teardown is done: writes the user defaults
// and the standard streams, then leaves without the libraries' exit-time
// destructors. The multimedia library's sound-server connection is torn down
// there while its event thread still runs, and that race can abort the
// process on its way out, before the defaults' exit flush.
[[noreturn]] void endProcess(int status);

} // namespace Tavelune
