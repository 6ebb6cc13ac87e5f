#pragma once

#include "Tavelune/Settings/BackupDialogs.h"
#include "Tavelune/Settings/StatisticsBackupTexts.h"
#include "Tavelune/Stats/StatsFile.h"
#include "Tavelune/StatsExport/StatsExport.h"

#include <QList>
#include <QUrl>

#include <functional>
#include <memory>

namespace Tavelune {

class Stats;

// One export or import of the statistics database, from its first question to
// its last alert. Each press of a backup button makes a flow of its own; the
// flow lives in the callbacks it hands out and ends with the last of them.
// The live database changes only in the merge or restore step, after its
// safety copy was written or found unneeded. Main thread, except the
// encoding, writing, reading and decoding, which run on a global queue.
class StatisticsBackupFlow final : public std::enable_shared_from_this<StatisticsBackupFlow>
{
public:
    struct Environment
    {
        Stats *stats = nullptr; // the shared model when null
        std::shared_ptr<BackupDialogs> dialogs;
        // Shows a written export in the desktop's file viewer.
        std::function<void(const QList<QUrl> &)> showItems;
        StatsExport::ImportLimits limits;
    };

    static std::shared_ptr<StatisticsBackupFlow> make(Environment environment);

    // The export button: format alert, save panel, write, file viewer.
    void beginExport();
    void exportAs(StatsExport::Format format);
    void writeExport(StatsExport::Format format, const StatsFile &file, const QString &path);
    void revealExport(const QString &path);

    // The import button: open panel, check and decode, confirmation, merge or restore, result.
    void beginImport();
    void runImport(const QString &path);
    void confirmImport(const StatsFile &imported, qint64 skipped, const QString &path);
    void mergeImport(const StatsFile &imported);
    void restoreImport(const StatsFile &imported);
    std::optional<StatisticsBackupTexts::SafetyCopy> safetyCopy(bool written, const QDateTime &takenAt);
    void showImportResult(bool changed, qint64 sessions, qint64 projects,
        const std::optional<StatisticsBackupTexts::SafetyCopy> &copy, const QString &details);

private:
    explicit StatisticsBackupFlow(Environment environment);

    // Writes the safety copy under `name`. False when it could not be written
    // while the live database has something to lose: the import must stop.
    // `written` tells whether a copy exists now.
    bool takeSafetySnapshot(const QString &name, bool &written);
    void noteDayFeature(bool imported);
    void showMessage(const QString &titleKey, const QString &messageKey);

    Stats &stats() const;

    Environment m_env;
};

} // namespace Tavelune
