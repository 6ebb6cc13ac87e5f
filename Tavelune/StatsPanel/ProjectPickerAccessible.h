#pragma once

namespace Tavelune {

// The footer's project picker for assistive tools: a menu button named by its
// caption whose value is the current project's title. Installed once.
void installProjectPickerAccessible();

} // namespace Tavelune
