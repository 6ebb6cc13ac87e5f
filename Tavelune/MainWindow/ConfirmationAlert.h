#pragma once

#include <QString>

#include <functional>

class QWidget;

namespace Tavelune {

// The question the panel asks before a destructive action: a warning box,
// modal to the panel's window, with the plain message, the confirming button
// first and Cancel second. The alert sound plays as it opens and the
// application is brought forward.
class ConfirmationAlert final
{
public:
    using Sound = std::function<void()>;

    ConfirmationAlert() = delete;

    // True only when the confirming button was chosen.
    static bool confirm(
        QWidget *parent, const QString &message, const QString &confirmTitle, const Sound &sound);
    // The program's own short sound standing for the alert sound.
    static void playAlertSound();
};

} // namespace Tavelune
