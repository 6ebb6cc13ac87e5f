#pragma once

namespace Vodoziriru::Flow {

// What a throttle does with values that arrive while its window is open:
// pass the last one at the window's end, pass the first one, or drop them all.
enum class AfterThrottling { sendLast, sendFirst, none };

} // namespace Vodoziriru::Flow
