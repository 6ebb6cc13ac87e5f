#pragma once

namespace Tavelune {

// How the bus's stop, reset and restart actions end a countdown.
enum class CountdownEnd { stop, reset, restart };

} // namespace Tavelune
