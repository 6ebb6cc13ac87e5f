#pragma once

namespace Tavelune {

// The "sync now" action: on a new machine the device id is renewed first;
// then one settings reconcile and the statistics pull, on the shared engines,
// which the first press makes. Main thread.
void syncNow();

} // namespace Tavelune
