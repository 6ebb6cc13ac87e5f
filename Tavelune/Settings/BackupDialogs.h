#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace Tavelune {

// An informational alert of the backup flows: a title, a plain-text message and
// its buttons in the order shown; the last button also answers Escape.
struct BackupAlert
{
    QString title;
    QString message;
    QStringList buttons;
};

// An open or save panel of the backup flows.
struct BackupPanel
{
    enum class Kind { open, save };

    Kind kind = Kind::open;
    QString title;
    QString prompt; // the accept button's text
    QString suggestedName; // save panels only
    QString mimeType; // the one kind of file offered
};

// Where the backup flows ask the user. Each answer comes back through the
// callback on the main thread, once; the flows never wait for it.
class BackupDialogs
{
public:
    virtual ~BackupDialogs() = default;

    // The index of the chosen button; -1 when the alert was closed otherwise.
    virtual void showAlert(const BackupAlert &alert, std::function<void(int)> answered) = 0;
    // The chosen file's path on OK only; nothing on cancel.
    virtual void presentPanel(const BackupPanel &panel, std::function<void(std::optional<QString>)> chosen)
        = 0;
};

} // namespace Tavelune
