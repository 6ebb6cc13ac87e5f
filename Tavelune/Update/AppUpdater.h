#pragma once

#include "Tavelune/Update/UpdateChecker.h"

#include <QMessageBox>
#include <QObject>
#include <QPointer>

namespace Tavelune {

// The program's update check, made on the first "Check for Updates..." of a
// run: it reads the update feed and tells the user whether a newer version is
// out, offering its download page. Main thread.
class AppUpdater : public QObject
{
    Q_OBJECT

public:
    static AppUpdater &shared();
    // Whether shared() has made the updater in this run.
    static bool exists();

    // Hides the main panel first while it floats above other windows (the
    // answer would open behind it), then checks.
    void checkForUpdates();

    UpdateChecker &checker() { return m_checker; }
    // Shows the answer for a check's outcome, closing the one before.
    void present(const UpdateChecker::Outcome &outcome);
    // The answer shown for the last check, while it is open.
    QMessageBox *answer() const { return m_answer; }

private:
    AppUpdater();

    UpdateChecker m_checker;
    QPointer<QMessageBox> m_answer;
};

} // namespace Tavelune
