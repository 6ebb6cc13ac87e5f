#pragma once

#include "Tavelune/Settings/StatisticsBackupFlow.h"

#include <QWidget>

class QPushButton;

namespace Tavelune {

class SettingsHelpButton;

// The statistics tab's export and import box: two buttons and the help
// button. Holds no state: each press starts a flow of its own, whose alerts
// and panels are sheets on this box's window while that window is shown.
class StatisticsBackupSection final : public QWidget
{
    Q_OBJECT
public:
    explicit StatisticsBackupSection(QWidget *parent = nullptr);

    // Replaces what flows started from now on are given (the dialogs stay
    // this section's sheets unless the environment brings its own).
    void setFlowEnvironment(StatisticsBackupFlow::Environment environment);

    QPushButton *exportButton() const { return m_export; }
    QPushButton *importButton() const { return m_import; }
    SettingsHelpButton *helpButton() const { return m_help; }

private:
    StatisticsBackupFlow::Environment flowEnvironment();

    QPushButton *m_export;
    QPushButton *m_import;
    SettingsHelpButton *m_help;
    StatisticsBackupFlow::Environment m_env;
};

} // namespace Tavelune
