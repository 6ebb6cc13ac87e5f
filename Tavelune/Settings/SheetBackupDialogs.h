#pragma once

#include "Tavelune/Settings/BackupDialogs.h"

#include <QPointer>
#include <QWidget>

namespace Tavelune {

// The backup flows' alerts and panels as Qt dialogs. While the host window
// exists and is shown they are sheets on it (window-modal); without one,
// alerts are application-modal and panels modeless. The host is looked up
// when each dialog opens, so an answer that arrives after the settings window
// closed opens on its own.
class SheetBackupDialogs final : public BackupDialogs
{
public:
    // `host` is a widget of the window to attach to (its window() is used).
    explicit SheetBackupDialogs(QWidget *host = nullptr);

    void showAlert(const BackupAlert &alert, std::function<void(int)> answered) override;
    void presentPanel(const BackupPanel &panel, std::function<void(std::optional<QString>)> chosen) override;

    // The window dialogs attach to now, or nullptr.
    QWidget *sheetWindow() const;

private:
    QPointer<QWidget> m_host;
};

} // namespace Tavelune
