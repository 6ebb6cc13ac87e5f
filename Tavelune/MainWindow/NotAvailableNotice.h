#pragma once

class QString;
class QWidget;

namespace Tavelune {

// Tells that a command's window is not part of the program yet: a message
// titled with the command's string-table key, modal to `window` (or to none).
void showNotAvailableNotice(QWidget *window, const QString &titleKey);

} // namespace Tavelune
