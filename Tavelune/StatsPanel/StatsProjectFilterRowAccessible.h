#pragma once

namespace Tavelune {

// Makes every painted chip of the filter row an accessible button: its title
// as name, selected while its filter is the current one, with the press action
// and, on reorderable chips, the named moves one place left and right.
// Installed once; later calls do nothing.
void installStatsProjectFilterRowAccessible();

} // namespace Tavelune
