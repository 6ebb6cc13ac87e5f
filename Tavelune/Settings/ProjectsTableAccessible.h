#pragma once

namespace Tavelune {

// Makes every row of the projects table an accessible list item named by its
// title, selected with the table's selection, with the named actions of a
// project row: rename, and for an active project the moves one place up and
// down. Installed once; later calls do nothing.
void installProjectsTableAccessible();

} // namespace Tavelune
