/*
 * Builds the one instance on first use and leaves it undeleted.
 */
#include "Tavelune/Timer/Ports/MainWindowVisibility.h"

namespace Tavelune {

MainWindowVisibility &MainWindowVisibility::shared()
{
    static MainWindowVisibility *instance = new MainWindowVisibility;
    return *instance;
}

} // namespace Tavelune
