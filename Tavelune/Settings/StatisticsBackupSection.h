#pragma once

#include "Tavelune/Settings/StatisticsBackupFlow.h"

#include <QWidget>

class QPushButton;

namespace Tavelune {

class SettingsHelpButton;

// The statistics tab's export and import box: two buttons and the help
// button. Holds no state: each press starts a flow of its own, whose alerts
// and panels are sheets on the window the box was in at the press, while that
// window is shown, also after the box itself has gone with its tab.
class StatisticsBackupSection final : public QWidget
{
    Q_OBJECT
public:
    explicit StatisticsBackupSection(QWidget *parent = nullptr);

    QPushButton *exportButton() const { return m_export; }
    QPushButton *importButton() const { return m_import; }
    SettingsHelpButton *helpButton() const { return m_help; }

private:
    StatisticsBackupFlow::Environment flowEnvironment() const;

    QPushButton *m_export;
    QPushButton *m_import;
    SettingsHelpButton *m_help;
};

} // namespace Tavelune
