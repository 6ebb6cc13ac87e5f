#pragma once

#include "Tavelune/Stats/StatsFile.h"
#include "Tavelune/Stats/StatsRestoreSummary.h"

#include <QDateTime>
#include <QString>

#include <optional>

namespace Tavelune {

// What the import confirmation tells before anything is applied.
struct ImportPreview
{
    qint64 sessions = 0; // in the file
    qint64 projects = 0; // in the file
    qint64 willUpdate = 0; // live sessions the merge would change
    qint64 willRemove = 0; // live sessions the merge would drop
    qint64 skipped = 0; // records the import left out
    qint64 restoreProjects = 0;
    qint64 restoreSessions = 0;
    qint64 relinkSessions = 0;
    QString fileName; // shown as plain text

    bool restoreOffered() const { return restoreProjects + restoreSessions > 0 || relinkSessions > 0; }
};

// The texts of the statistics backup flows, composed from the string tables.
namespace StatisticsBackupTexts {

// Compares the live database with its merge with the import, and plans a
// restore from the import; applies nothing. A list that holds one identifier
// twice counts its later record.
ImportPreview preview(const StatsFile &live, const StatsFile &imported, qint64 skipped, const QDateTime &now,
    const QString &fileName);

// The confirmation: the first paragraph, then the restore lines, then one
// paragraph per figure that is not zero.
QString confirmMessage(const ImportPreview &preview);

// The detail lines of a restore's result; empty when it restored and relinked nothing.
QString restoreDetails(const StatsRestoreSummary &summary);

// Where and when the safety copy of an import was taken.
struct SafetyCopy
{
    QString folder;
    QDateTime takenAt;
};

// The result of an import that changed the database. Without a safety copy
// the text names none; with one, it gives its folder (the home folder as "~")
// and its time in the user's format.
QString doneMessage(qint64 sessionsAdded, qint64 projectsAdded, const std::optional<SafetyCopy> &copy,
    const QString &details);

// "sessions-before-import-" (or "-restore-import-" for a restore) and the
// whole seconds since 1970 of `at`, the fraction cut off.
QString snapshotName(bool restore, const QDateTime &at);

} // namespace StatisticsBackupTexts
} // namespace Tavelune
