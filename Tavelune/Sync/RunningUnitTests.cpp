/*
 * Checks that the variable exists; an empty value counts too.
 */
#include "Tavelune/Sync/RunningUnitTests.h"

#include <QtGlobal>

namespace Tavelune {

bool isRunningUnitTests()
{
    return qEnvironmentVariableIsSet("XCTestConfigurationFilePath");
}

} // namespace Tavelune
