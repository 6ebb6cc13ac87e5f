#pragma once

namespace Vodoziriru {

// What an open dialog lets the user pick, and whether it lists hidden items.
enum class MacOsDlgSettings { canChooseDirs, canChooseFiles, showsHiddenFiles };

} // namespace Vodoziriru
