#pragma once

namespace Tavelune {

// True when the process runs under the test harness, which says so in the
// environment variable "XCTestConfigurationFilePath".
bool isRunningUnitTests();

} // namespace Tavelune
