#pragma once

#include <QString>

#include <functional>

class QWidget;

namespace Tavelune {

// The question the panel asks before a destructive or lasting change: a
// warning box, modal to the panel's window, with the message and the optional
// informative text (both plain text), the confirming button first, Cancel
// second, the default and the escape button, so Return never makes the
// change. The alert sound plays as it opens and the application is brought
// forward. It returns once answered.
class ConfirmationAlert final
{
public:
    using Sound = std::function<void()>;
    // A destructive confirming button is drawn in red.
    enum class Role { plain, destructive };

    ConfirmationAlert() = delete;

    // True only when the confirming button was chosen.
    static bool confirm(QWidget *parent, const QString &message, const QString &confirmTitle,
        const Sound &sound, const QString &informativeText = {}, Role role = Role::plain);
    // The program's own short sound standing for the alert sound.
    static void playAlertSound();
};

} // namespace Tavelune
