#pragma once

namespace Tavelune {

// The sheet the main window presents over its content.
enum class SheetDialogType { view, viewResizable, none };

} // namespace Tavelune
