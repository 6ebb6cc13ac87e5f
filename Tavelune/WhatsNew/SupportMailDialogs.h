#pragma once

#include "Tavelune/WhatsNew/SupportMail.h"

class QWidget;

namespace Tavelune::SupportMailDialogs {

// The window the support dialogs sit on: the main window while it is visible,
// shows no other dialog and onboarding is not on screen; else none, and the
// dialogs stand on their own above other windows.
QWidget *parentWindow();

// Writes the message as UTF-8 text, whole or not at all; false when that fails.
bool writeMessageFile(const QString &path, const QString &message);

// Whether to add the diagnostic report to a support request.
SupportMail::ReportAnswer askAttachReport();

// The message of `link`, to copy or to save as a text file, for when no mail
// program took it.
void showNoMailFallback(const QUrl &link, const QString &titleKey);

} // namespace Tavelune::SupportMailDialogs
