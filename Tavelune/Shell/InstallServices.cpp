#include "Tavelune/Shell/InstallServices.h"

namespace Tavelune {

void installServices()
{
    // Every subsystem that replaces a port adds its one install line here.
}

} // namespace Tavelune
