#pragma once

namespace Tavelune {

// Makes every row of the projects table an accessible list item named by its
// title, selected with the table's selection, with the named actions of a
// row: its colour menu, and for a project rename and, while it is active, the
// moves one place up and down. Installed once; later calls do nothing.
void installProjectsTableAccessible();

} // namespace Tavelune
