#pragma once

namespace Vodoziriru {

// Whether a save dialog lists hidden items.
enum class MacOsSaveDlgSettings { showsHiddenFiles };

} // namespace Vodoziriru
