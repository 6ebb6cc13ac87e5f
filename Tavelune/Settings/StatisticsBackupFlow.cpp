/*
 * Carries an export or import through a chain of callbacks, each holding a shared pointer to the
 * flow. Export asks for a format, copies the database, asks for a path, then encodes and writes on
 * a global queue. Import reads and decodes there, returns to the main thread to compare the result
 * with the live data, and asks before applying anything. Merge and restore share one order: safety
 * snapshot, change, usage note, result alert. A cancelled dialog simply starts no next step, which
 * releases the flow.
 */
#include "Tavelune/Settings/StatisticsBackupFlow.h"

#include "Tavelune/Settings/StatisticsBackupTexts.h"
#include "Tavelune/Stats/Stats.h"
#include "Tavelune/Timer/Ports/AnalyticsAppWiring.h"
#include "Tavelune/WhatsNew/DiagLog.h"

#include "LogTags/DebugLog.h"
#include "MoreUI/Localization/Localized.h"
#include "Platform/AtomicFile.h"
#include "Platform/DispatchQueue.h"

#include <QFileInfo>

namespace Tavelune {

namespace {

QString ok()
{
    return MoreUI::localized(QStringLiteral("key_ok"));
}

std::shared_ptr<Platform::DispatchQueue> workQueue()
{
    return Platform::DispatchQueue::global(Platform::QoS::userInitiated);
}

// Posts the work instead of running it in place, so even a call from the main thread returns
// before the work starts.
void onMain(std::function<void()> work)
{
    Platform::DispatchQueue::main()->async(std::move(work));
}

} // namespace

// The constructor is private, which rules out std::make_shared. Ownership by a shared pointer is a
// precondition of the other steps: shared_from_this() throws std::bad_weak_ptr on an object
// without one.
std::shared_ptr<StatisticsBackupFlow> StatisticsBackupFlow::make(Environment environment)
{
    return std::shared_ptr<StatisticsBackupFlow>(new StatisticsBackupFlow(std::move(environment)));
}

StatisticsBackupFlow::StatisticsBackupFlow(Environment environment)
    : m_env(std::move(environment))
{ }

Stats &StatisticsBackupFlow::stats() const
{
    return m_env.stats ? *m_env.stats : Stats::shared();
}

void StatisticsBackupFlow::showMessage(const QString &titleKey, const QString &messageKey)
{
    m_env.dialogs->showAlert(
        { MoreUI::localized(titleKey), MoreUI::localized(messageKey), { ok() } }, [](int) {});
}

// Does nothing until analytics has started. The time comes from the statistics model's clock, the
// same one that names files and snapshots.
void StatisticsBackupFlow::noteDayFeature(bool imported)
{
    AnalyticsAppWiring &analytics = AnalyticsAppWiring::shared();
    if (analytics.isStarted())
        analytics.noteFeature(
            imported ? AnalyticsDayFeature::imported : AnalyticsDayFeature::exported, stats().now());
}

// --- export

void StatisticsBackupFlow::beginExport()
{
    const BackupAlert alert { MoreUI::localized(QStringLiteral("stats_export_format_title")),
        MoreUI::localized(QStringLiteral("stats_export_format_message")),
        { MoreUI::localized(QStringLiteral("stats_export_format_json")),
            MoreUI::localized(QStringLiteral("stats_export_format_csv")),
            MoreUI::localized(QStringLiteral("key_cancel")) } };
    m_env.dialogs->showAlert(alert, [self = shared_from_this()](int answer) {
        // Answers follow the button order above: 0 is JSON, 1 is CSV, 2 is Cancel. Cancel and -1,
        // for no listed button, both end the flow here.
        if (answer != 0 && answer != 1)
            return;
        const auto format = answer == 0 ? StatsExport::Format::json : StatsExport::Format::csv;
        // The save panel opens once the alert has gone.
        onMain([self, format] { self->exportAs(format); });
    });
}

void StatisticsBackupFlow::exportAs(StatsExport::Format format)
{
    const bool json = format == StatsExport::Format::json;
    const BackupPanel panel { BackupPanel::Kind::save,
        MoreUI::localized(QStringLiteral("stats_export_panel_title")),
        MoreUI::localized(QStringLiteral("stats_export_panel_prompt")),
        StatsExport::fileName(format, stats().now()),
        json ? QStringLiteral("application/json") : QStringLiteral("text/csv") };
    // What the database holds as the panel opens is what gets written.
    StatsFile copy = stats().file();
    // The copy moves into the callback, so sessions recorded while the panel is open do not reach
    // the file.
    m_env.dialogs->presentPanel(
        panel, [self = shared_from_this(), format, copy = std::move(copy)](std::optional<QString> path) {
            if (path)
                self->writeExport(format, copy, *path);
        });
}

void StatisticsBackupFlow::writeExport(StatsExport::Format format, const StatsFile &file, const QString &path)
{
    // The flow is handed back to the main thread whole, so it always ends there.
    workQueue()->async([self = shared_from_this(), format, file, path]() mutable {
        // Collects the error of either stage, encoding or writing. Its text goes to the log, while
        // the alert shows a general message.
        QString failure;
        // The CSV encoder returns plain bytes; wrapping them in a Result gives both branches of
        // the conditional one type.
        Vodoziriru::Result<QByteArray> bytes = format == StatsExport::Format::json
            ? StatsExport::jsonData(file)
            : Vodoziriru::Result<QByteArray>(StatsExport::csvData(file.sessions, file.projects));
        // Writing is tried only after encoding succeeded, since the bytes may be read only from a
        // Result that holds them.
        if (!bytes) {
            failure = bytes.error().localizedDescription();
        } else if (const Platform::AtomicFile::Result written = Platform::AtomicFile::write(path, *bytes);
                   !written) {
            failure = written.error().description();
        }
        if (!failure.isEmpty()) {
            DiagLog::shared().log(QStringLiteral("stats"), QStringLiteral("export failed: ") + failure);
            // Moving self, which needs the mutable lambda, takes the worker's reference along. A
            // copy would leave one behind, and the flow could then be destroyed on the worker
            // thread.
            onMain([self = std::move(self)] {
                self->showMessage(QStringLiteral("stats_export_failed_title"),
                    QStringLiteral("stats_export_failed_message"));
            });
            return;
        }
        DebugKit::dlog(DebugKit::LogTag::statsExport,
            [&] { return QStringLiteral("wrote %1 bytes to %2").arg(bytes->size()).arg(path); });
        onMain([self = std::move(self), path] { self->revealExport(path); });
    });
}

void StatisticsBackupFlow::revealExport(const QString &path)
{
    // The viewer callback is optional; without it the export is still noted as used.
    if (m_env.showItems)
        m_env.showItems({ QUrl::fromLocalFile(path) });
    noteDayFeature(false);
}

// --- import

void StatisticsBackupFlow::beginImport()
{
    const BackupPanel panel { BackupPanel::Kind::open,
        MoreUI::localized(QStringLiteral("stats_import_panel_title")),
        MoreUI::localized(QStringLiteral("stats_import_panel_prompt")), {},
        QStringLiteral("application/json") };
    m_env.dialogs->presentPanel(panel, [self = shared_from_this()](std::optional<QString> path) {
        if (path)
            self->runImport(*path);
    });
}

void StatisticsBackupFlow::runImport(const QString &path)
{
    // The clock is read here because the model belongs to the main thread. The worker gets the
    // time and the limits by value and does not touch the model.
    const QDateTime now = stats().now();
    workQueue()->async([self = shared_from_this(), path, now, limits = m_env.limits]() mutable {
        auto imported = StatsExport::importFile(path, limits, now);
        if (!imported) {
            // The failure has two texts: a description for the log, and a string key for the alert
            // that is looked up on the main thread.
            const StatsExport::ImportFailure failure = imported.error();
            DiagLog::shared().log(
                QStringLiteral("stats"), QStringLiteral("import failed: ") + failure.description());
            onMain([self = std::move(self), key = failure.messageKey()] {
                self->showMessage(QStringLiteral("stats_import_failed_title"), key);
            });
            return;
        }
        onMain([self = std::move(self), path, database = std::move(*imported)] {
            self->confirmImport(database.file, database.skippedRecords, path);
        });
    });
}

void StatisticsBackupFlow::confirmImport(const StatsFile &imported, qint64 skipped, const QString &path)
{
    // The figures describe the live database at this moment. Merge and restore work on the
    // database as it is when the user answers, so a change made while the alert is open can make
    // the result differ from them.
    const ImportPreview preview = StatisticsBackupTexts::preview(
        stats().file(), imported, skipped, stats().now(), QFileInfo(path).fileName());
    const bool restoreOffered = preview.restoreOffered();
    BackupAlert alert { MoreUI::localized(QStringLiteral("stats_import_confirm_title")),
        StatisticsBackupTexts::confirmMessage(preview),
        { MoreUI::localized(QStringLiteral("stats_import_confirm_ok")) } };
    // The restore button goes between the other two, keeping merge first as the default and Cancel
    // last as the escape button.
    if (restoreOffered)
        alert.buttons << MoreUI::localized(QStringLiteral("stats_import_confirm_restore"));
    alert.buttons << MoreUI::localized(QStringLiteral("key_cancel"));
    DebugKit::dlog(DebugKit::LogTag::statsImport, [&] {
        return QStringLiteral("confirm %1: %2 sessions, %3 projects, update %4, remove %5, skipped %6")
            .arg(preview.fileName)
            .arg(preview.sessions)
            .arg(preview.projects)
            .arg(preview.willUpdate)
            .arg(preview.willRemove)
            .arg(preview.skipped);
    });
    m_env.dialogs->showAlert(alert, [self = shared_from_this(), imported, restoreOffered](int answer) {
        // Index 1 has two meanings: with restore offered the buttons are merge 0, restore 1,
        // Cancel 2; without it they are merge 0, Cancel 1. Testing restoreOffered keeps that
        // Cancel from starting a restore.
        if (answer == 0)
            self->mergeImport(imported);
        else if (answer == 1 && restoreOffered)
            self->restoreImport(imported);
    });
}

// Has three outcomes. A written copy gives true with `written` set; no copy but an empty live
// database gives true with `written` false; no copy while sessions or projects exist logs the
// reason, shows an alert and gives false.
bool StatisticsBackupFlow::takeSafetySnapshot(const QString &name, bool &written)
{
    StatsStore &store = stats().store();
    written = false;
    QString reason;
    // After every write the store has queued, so the copy holds them.
    const auto ran = store.io()->sync([&] {
        written = store.writeBackupSnapshot(name);
        if (written)
            return;
        const QFileInfo database(store.databasePath());
        // Existence is tested before size because QFileInfo reports size 0 for a missing file,
        // which would then be logged as empty.
        if (!database.exists())
            reason = QStringLiteral("the statistics file is missing");
        else if (database.size() == 0)
            reason = QStringLiteral("the statistics file is empty");
        else
            reason = QStringLiteral("the copy could not be written (statistics file of %1 bytes)")
                         .arg(database.size());
    });
    if (written)
        return true;
    const StatsFile &live = stats().file();
    if (live.sessions.isEmpty() && live.projects.isEmpty())
        return true; // nothing to lose
    // When the block did not run, `reason` is still empty, so the queue's own error is logged
    // instead.
    DiagLog::shared().log(QStringLiteral("stats"),
        QStringLiteral("import stopped: no safety copy %1.json: %2").arg(name, ran ? reason : ran.error()));
    showMessage(QStringLiteral("stats_import_snapshot_failed_title"),
        QStringLiteral("stats_import_snapshot_failed_message"));
    return false;
}

void StatisticsBackupFlow::mergeImport(const StatsFile &imported)
{
    // Read once, so the snapshot's name and the time shown in the result alert denote the same
    // moment.
    const QDateTime takenAt = stats().now();
    const QString name = StatisticsBackupTexts::snapshotName(false, takenAt);
    bool written = false;
    // Must come before mergeExternal: after the merge, a snapshot would hold the imported data
    // too.
    if (!takeSafetySnapshot(name, written))
        return;
    const StatsMergeSummary summary = stats().mergeExternal(imported, QStringLiteral("import"));
    noteDayFeature(true);
    showImportResult(
        summary.changed, summary.sessionsAdded, summary.projectsDelta, safetyCopy(written, takenAt), {});
}

// Follows the same steps as mergeImport, with another snapshot prefix and with detail lines on
// what was restored or relinked.
void StatisticsBackupFlow::restoreImport(const StatsFile &imported)
{
    const QDateTime takenAt = stats().now();
    const QString name = StatisticsBackupTexts::snapshotName(true, takenAt);
    bool written = false;
    if (!takeSafetySnapshot(name, written))
        return;
    const StatsRestoreSummary summary = stats().restore(imported, QStringLiteral("import"));
    noteDayFeature(true);
    showImportResult(summary.changed, summary.sessionsAdded, summary.projectsDelta,
        safetyCopy(written, takenAt), StatisticsBackupTexts::restoreDetails(summary));
}

std::optional<StatisticsBackupTexts::SafetyCopy> StatisticsBackupFlow::safetyCopy(
    bool written, const QDateTime &takenAt)
{
    // An empty result makes the final message use the wording that mentions no safety copy.
    if (!written)
        return std::nullopt;
    return StatisticsBackupTexts::SafetyCopy { stats().store().backupsPath(), takenAt };
}

void StatisticsBackupFlow::showImportResult(bool changed, qint64 sessions, qint64 projects,
    const std::optional<StatisticsBackupTexts::SafetyCopy> &copy, const QString &details)
{
    // An import that changed nothing gets its own alert, which leaves out the counts and the
    // safety copy.
    if (!changed) {
        showMessage(
            QStringLiteral("stats_import_nothing_title"), QStringLiteral("stats_import_nothing_message"));
        return;
    }
    m_env.dialogs->showAlert(
        { MoreUI::localized(QStringLiteral("stats_import_done_title")),
            StatisticsBackupTexts::doneMessage(sessions, projects, copy, details), { ok() } },
        [](int) {});
}

} // namespace Tavelune
