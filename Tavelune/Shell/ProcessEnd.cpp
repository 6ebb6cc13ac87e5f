#include "Tavelune/Shell/ProcessEnd.h"

#include "Platform/UserDefaults.h"

#include <cstdio>
#include <unistd.h>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace Tavelune {

void endProcess(int status)
{
    Platform::UserDefaults::synchronizeAll();
    std::fflush(nullptr);
#if defined(__SANITIZE_ADDRESS__)
    // The leak check would otherwise run as an exit handler.
    __lsan_do_leak_check();
#endif
    ::_exit(status);
}

} // namespace Tavelune
