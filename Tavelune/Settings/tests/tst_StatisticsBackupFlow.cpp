/*
 * Runs whole exports and imports of the statistics against a real model in a temporary folder,
 * with dialogs that take their answers from a list and record what they were asked. A test seeds
 * the model, queues the answers for the panel and the alerts, starts the flow, and waits for an
 * alert, a shown file or the end of the flow. It then compares the database, the snapshots, the
 * recorded alerts, the log and the analytics. Answers have to be queued before the flow starts,
 * and the model's time comes from a clock the test sets.
 */
#include "BackupTestKit.h"
#include "Tavelune/Stats/tests/StatsFixtures.h"
#include "Tavelune/Stats/tests/StatsTestClock.h"

#include "MoreUI/Localization/Locale.h"
#include "MoreUI/Localization/Localized.h"
#include "Platform/DispatchQueue.h"
#include "Tavelune/Settings/StatisticsBackupFlow.h"
#include "Tavelune/Settings/StatisticsBackupTexts.h"
#include "Tavelune/Stats/Stats.h"
#include "Tavelune/Timer/ClockFormat.h"
#include "Vodoziriru/Extensions/String+Path.h"
#include "Tavelune/WhatsNew/DiagLog.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

using namespace Tavelune;
using namespace StatsFixtures;

namespace {

// Expected texts are looked up by the same keys the flow uses, so the tests do not depend on the
// wording.
QString L(const char *key)
{
    return MoreUI::localized(QString::fromLatin1(key));
}

// Arguments go in as text, numbers too, so "2" has to be what the flow itself would print for 2.
QString L(const char *key, const QStringList &args)
{
    QList<MoreUI::FormatArgument> params;
    for (const QString &a : args)
        params << MoreUI::FormatArgument(a);
    return MoreUI::localized(QString::fromLatin1(key), std::nullopt, params);
}

// Replaces what the path held. False when the file cannot be opened or fewer bytes than given were
// written; the file is closed on return, so a following read sees it all.
bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// A file that cannot be opened reads as empty, the same as one without content.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

StatsFile database(std::initializer_list<int> sessions, std::initializer_list<int> projects = {})
{
    StatsFile file;
    // The day is 1 + n % 4: session 2 falls on 2024-03-03 and session 4 on 2024-03-01. All of them
    // lie before the test clock's 5 March. A number gives the same start each time, which lets an
    // imported session match a seeded one.
    for (int n : sessions)
        file.sessions << session(
            n, QStringLiteral("2024-03-0%1T09:00:00Z").arg(1 + n % 4).toLatin1().constData());
    for (int n : projects)
        file.projects << project(n);
    return file;
}

} // namespace

// Stops the test when the import did not reach its first alert.
#define IMPORT_ANSWERING(path, answer)                                                                       \
    do {                                                                                                     \
        importAnswering(path, answer);                                                                       \
        if (QTest::currentTestFailed())                                                                      \
            return;                                                                                          \
    } while (false)

class tst_StatisticsBackupFlow : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void cancelEndsEachStepWithoutChange_data();
    void cancelEndsEachStepWithoutChange();
    void exportWritesTheCopyTakenAsThePanelOpened_data();
    void exportWritesTheCopyTakenAsThePanelOpened();
    void failedExportIsLoggedAndShown();
    void unreadableImportShowsItsKeyedMessage();
    void confirmationParagraphs();
    void buttonsFollowTheRestorePlan_data();
    void buttonsFollowTheRestorePlan();
    void mergeNamesItsSnapshotByTheWholeSecond();
    void mergeThatChangesNothingStillKeepsTheSnapshot();
    void restoreKeepsItsOwnSnapshotAndDetails();
    void failedSnapshotStopsTheImport();
    void nothingToCopyImportsWithoutNamingASnapshot();
    void restoreBlockPlacement_data();
    void restoreBlockPlacement();

private:
    // Callers may drop the result at once, as in flow()->beginImport(): a running flow is kept
    // alive by its own pending steps. The callback gathers the files the flow wants to show to the
    // user, so no file manager is opened.
    std::shared_ptr<StatisticsBackupFlow> flow()
    {
        return StatisticsBackupFlow::make(
            { m_stats.get(), m_dialogs, [this](const QList<QUrl> &urls) { m_shown += urls; }, {} });
    }
    // A model over the folder whose live database holds `file`, on disk.
    void seed(const StatsFile &file)
    {
        // An empty file is not merged at all, which leaves the model as new.
        if (!file.sessions.isEmpty() || !file.projects.isEmpty())
            m_stats->mergeExternal(file, QStringLiteral("seed"));
        // An empty job run through the store's queue returns once the writes queued before it are
        // done, so the database on disk can be read right after.
        QVERIFY(m_stats->store().io()->sync([] {}).has_value());
    }
    QString importFile(const StatsFile &file, const QString &name = QStringLiteral("import.json"))
    {
        const QString path = m_files->filePath(name);
        const auto bytes = file.encode();
        // QVERIFY leaves its function with a bare return, which does not compile where a QString
        // is due, hence the lambda. A failure is recorded, but the path is returned all the same.
        [&] { QVERIFY(bytes && writeFile(path, *bytes)); }();
        return path;
    }
    // Lists both kinds of snapshot, those made before a merge and those before a restore. A folder
    // that does not exist gives an empty list.
    QStringList backups() const
    {
        return QDir(m_stats->store().backupsPath())
            .entryList({ QStringLiteral("sessions-before-import-*"),
                           QStringLiteral("sessions-before-restore-import-*") },
                QDir::Files, QDir::Name);
    }
    // Runs an import of `path` to its end, answering the confirmation with `answer`.
    void importAnswering(const QString &path, int answer)
    {
        // Both answers are queued before the start. The call returns at the first alert, which is
        // the confirmation, or the failure message if the file cannot be read; a test that expects
        // a second alert has to wait for it.
        m_dialogs->panelAnswers.push_back(path);
        m_dialogs->alertAnswers.push_back(answer);
        flow()->beginImport();
        QTRY_VERIFY_WITH_TIMEOUT(!m_dialogs->alerts.empty(), 10000);
    }

    // Holds the database and its snapshots; the files the user would choose live in a second
    // folder, so a listing of that one shows just what an export left there.
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<QTemporaryDir> m_files;
    // Shared with the model through clock(), so setting it later changes the time the model sees.
    StatsTestClock m_clock;
    std::unique_ptr<Stats> m_stats;
    std::shared_ptr<ScriptedDialogs> m_dialogs;
    std::shared_ptr<RecordingAnalytics> m_analytics;
    QList<QUrl> m_shown;
};

void tst_StatisticsBackupFlow::init()
{
    // Makes local time the same as UTC, so that times do not vary with the zone of the machine.
    qputenv("TZ", "UTC");
    m_dir = std::make_unique<QTemporaryDir>();
    m_files = std::make_unique<QTemporaryDir>();
    m_clock.set(utc("2024-03-05T10:00:00Z"));
    // Built after the folder and the clock it is given.
    m_stats = std::make_unique<Stats>(Stats::Environment { m_dir->path(), m_clock.clock(), {} });
    m_dialogs = std::make_shared<ScriptedDialogs>();
    m_analytics = std::make_shared<RecordingAnalytics>();
    m_analytics->setIsStarted(true);
    // A global of the process, so cleanup() has to take it back.
    AnalyticsAppWiring::setShared(m_analytics);
    m_shown.clear();
}

void tst_StatisticsBackupFlow::cleanup()
{
    AnalyticsAppWiring::setShared(nullptr);
    // Ends the model while its folder still exists; the next init() replaces the folder, which
    // deletes the old one.
    m_stats.reset();
}

void tst_StatisticsBackupFlow::cancelEndsEachStepWithoutChange_data()
{
    QTest::addColumn<bool>("exporting");
    QTest::addColumn<QList<int>>("alertAnswers");
    QTest::addColumn<bool>("choosesFile");
    QTest::addColumn<int>("panels");
    // The format alert offers JSON, CSV and Cancel, so 2 cancels and 0 goes on to the panel; -1
    // stands for an alert closed without a button.
    QTest::newRow("format alert") << true << QList<int> { 2 } << false << 0;
    QTest::newRow("format alert closed") << true << QList<int> { -1 } << false << 0;
    QTest::newRow("save panel") << true << QList<int> { 0 } << false << 1;
    QTest::newRow("open panel") << false << QList<int> {} << false << 1;
    // With nothing to restore the confirmation has two buttons, merge and cancel, so here 1 is
    // Cancel.
    QTest::newRow("confirmation, two buttons") << false << QList<int> { 1 } << true << 1;
    QTest::newRow("confirmation closed") << false << QList<int> { -1 } << true << 1;
}

void tst_StatisticsBackupFlow::cancelEndsEachStepWithoutChange()
{
    QFETCH(bool, exporting);
    QFETCH(QList<int>, alertAnswers);
    QFETCH(bool, choosesFile);
    QFETCH(int, panels);
    seed(database({ 1, 2 }));
    const StatsFile before = m_stats->file();
    const QByteArray onDisk = readFile(m_stats->store().databasePath());
    // Written for the export rows as well, so the folder listing at the end expects this one file
    // in each row.
    const QString source = importFile(database({ 3 }));
    m_dialogs->alertAnswers.assign(alertAnswers.begin(), alertAnswers.end());
    // With no path queued, the panel is answered as cancelled.
    if (choosesFile)
        m_dialogs->panelAnswers.push_back(source);

    auto running = flow();
    if (exporting)
        running->beginExport();
    else
        running->beginImport();
    // Watches the flow without holding it. The test's own pointer has to go first, or the flow
    // could never expire.
    std::weak_ptr<StatisticsBackupFlow> ended = running;
    running.reset();
    // The flow is over once nothing holds it any more.
    QTRY_VERIFY_WITH_TIMEOUT(ended.expired(), 10000);

    QCOMPARE(int(m_dialogs->panels.size()), panels);
    // An export always asks for the format, and an import asks only once a file was chosen, so a
    // cancelled open panel leaves no alert at all.
    QCOMPARE(m_dialogs->alerts.size(), size_t(exporting || choosesFile ? 1 : 0));
    QVERIFY(m_stats->file() == before);
    QCOMPARE(readFile(m_stats->store().databasePath()), onDisk);
    QVERIFY(backups().isEmpty());
    QCOMPARE(QDir(m_files->path()).entryList(QDir::Files), QStringList { QStringLiteral("import.json") });
    QVERIFY(m_shown.isEmpty());
    QVERIFY(m_analytics->noted.empty());
}

void tst_StatisticsBackupFlow::exportWritesTheCopyTakenAsThePanelOpened_data()
{
    QTest::addColumn<int>("format");
    QTest::addColumn<QString>("suffix");
    QTest::addColumn<QString>("mime");
    // The number is the button pressed in the format alert, and the test also derives the expected
    // format from it.
    QTest::newRow("json") << 0 << QStringLiteral(".json") << QStringLiteral("application/json");
    QTest::newRow("csv over an older file") << 1 << QStringLiteral(".csv") << QStringLiteral("text/csv");
}

void tst_StatisticsBackupFlow::exportWritesTheCopyTakenAsThePanelOpened()
{
    QFETCH(int, format);
    QFETCH(QString, suffix);
    QFETCH(QString, mime);
    seed(database({ 1, 2 }, { 1 }));
    const StatsFile atPanel = m_stats->file();
    const QString target = m_files->filePath(QStringLiteral("out") + suffix);
    // The old content is there to be overwritten: bytes left over behind a shorter export would
    // break the JSON or the comparison of the CSV.
    QVERIFY(
        writeFile(target, QByteArrayLiteral("an older export that is longer than what replaces it, surely")));

    // The database changes while the panel is open: the export keeps what it saw.
    class ChangingDialogs final : public BackupDialogs
    {
    public:
        // Not owned; the test class holds the scripted dialogs for longer than the flow runs.
        ScriptedDialogs *inner;
        std::function<void()> whilePanelOpen;
        void showAlert(const BackupAlert &a, std::function<void(int)> done) override
        {
            inner->showAlert(a, std::move(done));
        }
        void presentPanel(const BackupPanel &p, std::function<void(std::optional<QString>)> done) override
        {
            // Changes the model before the panel gives its answer, so the flow must have taken its
            // copy before it asked for the panel.
            whilePanelOpen();
            inner->presentPanel(p, std::move(done));
        }
    };
    auto dialogs = std::make_shared<ChangingDialogs>();
    dialogs->inner = m_dialogs.get();
    dialogs->whilePanelOpen = [this] { m_stats->mergeExternal(database({ 9 }), QStringLiteral("later")); };
    m_dialogs->alertAnswers = { format };
    m_dialogs->panelAnswers = { target };
    StatisticsBackupFlow::make(
        { m_stats.get(), dialogs, [this](const QList<QUrl> &urls) { m_shown += urls; }, {} })
        ->beginExport();
    // The file is shown as the last sign of success, so its arrival means the export has been
    // written.
    QTRY_COMPARE_WITH_TIMEOUT(m_shown, QList<QUrl> { QUrl::fromLocalFile(target) }, 10000);

    QCOMPARE(m_dialogs->panels.size(), size_t(1));
    const BackupPanel &panel = m_dialogs->panels.front();
    QCOMPARE(panel.kind, BackupPanel::Kind::save);
    QCOMPARE(panel.mimeType, mime);
    QCOMPARE(panel.suggestedName,
        StatsExport::fileName(
            format == 0 ? StatsExport::Format::json : StatsExport::Format::csv, m_clock.time->toUTC()));
    const QByteArray written = readFile(target);
    if (format == 0) {
        const auto decoded = StatsFile::decode(written);
        QVERIFY(decoded);
        // Two sessions were seeded and a third was merged while the panel was open; a copy taken
        // too late would hold three.
        QCOMPARE(decoded->sessions.size(), atPanel.sessions.size());
    } else {
        QCOMPARE(written, StatsExport::csvData(atPanel.sessions, atPanel.projects));
    }
    QCOMPARE(m_dialogs->alerts.size(), size_t(1)); // the format question only: success shows none
    QCOMPARE(m_analytics->noted.size(), size_t(1));
    QVERIFY(m_analytics->noted.front().first == AnalyticsDayFeature::exported);
    QCOMPARE(m_analytics->noted.front().second, *m_clock.time);
}

void tst_StatisticsBackupFlow::failedExportIsLoggedAndShown()
{
    m_analytics->setIsStarted(false);
    m_dialogs->alertAnswers = { 0 };
    // The folder does not exist, so the file cannot be created and the write fails after the panel
    // was answered.
    m_dialogs->panelAnswers = { m_files->filePath(QStringLiteral("no/such/folder/out.json")) };
    flow()->beginExport();
    // The first alert is the format question, the second the failure.
    QTRY_COMPARE_WITH_TIMEOUT(m_dialogs->alerts.size(), size_t(2), 10000);

    const BackupAlert &failed = m_dialogs->alerts.back();
    QCOMPARE(failed.title, L("stats_export_failed_title"));
    QCOMPARE(failed.message, L("stats_export_failed_message"));
    QCOMPARE(failed.buttons, QStringList { L("key_ok") });
    // Looks at the newest log entry. The name follows the colon directly, so the entry gives the
    // file name without its folders.
    QVERIFY(DiagLog::shared().last(1).value(0).contains(QLatin1String("[stats] export failed: out.json")));
    QVERIFY(m_shown.isEmpty());
    QVERIFY(m_analytics->noted.empty());
}

void tst_StatisticsBackupFlow::unreadableImportShowsItsKeyedMessage()
{
    seed(database({ 1 }));
    const QString path = m_files->filePath(QStringLiteral("notes.json"));
    QVERIFY(writeFile(path, QByteArrayLiteral("this is not JSON")));
    // The 0 answers the failure message here, since reading stops before there is anything to
    // confirm.
    IMPORT_ANSWERING(path, 0);

    QCOMPARE(m_dialogs->alerts.size(), size_t(1));
    QCOMPARE(m_dialogs->alerts.front().title, L("stats_import_failed_title"));
    QCOMPARE(m_dialogs->alerts.front().message, L("stats_import_error_unreadable"));
    QVERIFY(DiagLog::shared().last(1).value(0).contains(QLatin1String("[stats] import failed: ")));
    // The file is read before the snapshot is made, so an unreadable one leaves no copy behind.
    QVERIFY(backups().isEmpty());
    QCOMPARE(m_stats->file().sessions.size(), 1);
}

void tst_StatisticsBackupFlow::confirmationParagraphs()
{
    seed(database({ 1, 2 }));
    // Session 2 comes back changed, session 4 is new, a running session is dropped.
    StatsFile incoming = database({ 2, 4 });
    // Entry 0 is session 2. It needs different content and a later change time than the stored
    // one, by 60 seconds, to count as an update.
    incoming.sessions[0].activeDurationSec = 1200;
    incoming.sessions[0].updatedAt = incoming.sessions[0].updatedAt.addSecs(60);
    // A session still running in the file is left out by the import.
    QJsonObject json = QJsonDocument::fromJson(*database({ 5 }).encode()).object();
    QJsonArray dropped = json.value(QStringLiteral("sessions")).toArray();
    // Starts from a finished session and turns it into a running one by its status and the missing
    // end.
    QJsonObject stillRunning = dropped.first().toObject();
    stillRunning.insert(QStringLiteral("status"), QStringLiteral("running"));
    stillRunning.remove(QStringLiteral("endedAt"));
    QJsonObject withRunning = QJsonDocument::fromJson(*incoming.encode()).object();
    QJsonArray sessions = withRunning.value(QStringLiteral("sessions")).toArray();
    sessions.append(stillRunning);
    // JSON arrays are values, so the longer array has to be put back into the object.
    withRunning.insert(QStringLiteral("sessions"), sessions);
    // The markup in the name has to reach the message untouched; keeping it from being rendered is
    // up to the dialog.
    const QString withDropped = m_files->filePath(QStringLiteral("with <b>dropped.json"));
    QVERIFY(writeFile(withDropped, QJsonDocument(withRunning).toJson()));
    IMPORT_ANSWERING(withDropped, 2);
    const QString message = m_dialogs->alerts.front().message;
    // Sessions 2 and 4 make the count 2, and there are no projects. Session 2 is the one update
    // and the running session the one skipped, each with a paragraph of its own.
    QCOMPARE(message,
        L("stats_import_confirm_message",
            { QStringLiteral("2"), QStringLiteral("0"), QStringLiteral("with <b>dropped.json") })
            + QStringLiteral("\n\n") + L("stats_import_confirm_will_update", { QStringLiteral("1") })
            + QStringLiteral("\n\n") + L("stats_import_confirm_skipped", { QStringLiteral("1") }));

    // Emptied so that the wait for the first alert does not end at once on the old one, and
    // front() is the new confirmation.
    m_dialogs->alerts.clear();
    IMPORT_ANSWERING(importFile(database({ 1, 2 })), 1);
    // Both sessions equal the stored ones, so there is nothing to update or skip and those
    // paragraphs are left out altogether, not shown with a zero.
    QCOMPARE(m_dialogs->alerts.front().message,
        L("stats_import_confirm_message",
            { QStringLiteral("2"), QStringLiteral("0"), QStringLiteral("import.json") }));
}

void tst_StatisticsBackupFlow::buttonsFollowTheRestorePlan_data()
{
    QTest::addColumn<bool>("somethingDeleted");
    QTest::newRow("nothing to restore: merge, cancel") << false;
    QTest::newRow("a deleted session: merge, restore, cancel") << true;
}

void tst_StatisticsBackupFlow::buttonsFollowTheRestorePlan()
{
    QFETCH(bool, somethingDeleted);
    seed(database({ 1, 2 }));
    const QString path = importFile(database({ 1, 2 }));
    // Once deleted, session 2 is missing from the model but still in the file, which is what makes
    // a restore possible.
    if (somethingDeleted)
        QVERIFY(m_stats->deleteSession(uuid(2)));
    QVERIFY(m_stats->store().io()->sync([] {}).has_value());
    const StatsFile before = m_stats->file();
    // Cancel is the last button, so its index moves from 1 to 2 when the restore button is there.
    IMPORT_ANSWERING(path, somethingDeleted ? 2 : 1);

    QStringList buttons { L("stats_import_confirm_ok") };
    if (somethingDeleted)
        buttons << L("stats_import_confirm_restore");
    buttons << L("key_cancel");
    QCOMPARE(m_dialogs->alerts.front().buttons, buttons);
    // The arguments are projects first, then sessions: none and one.
    QCOMPARE(m_dialogs->alerts.front().message.contains(
                 L("stats_import_confirm_deleted_since", { QStringLiteral("0"), QStringLiteral("1") })),
        somethingDeleted);
    // The last button cancels in either layout.
    QTest::qWait(0);
    QCOMPARE(m_dialogs->alerts.size(), size_t(1));
    QVERIFY(m_stats->file() == before);
    QVERIFY(backups().isEmpty());
}

void tst_StatisticsBackupFlow::mergeNamesItsSnapshotByTheWholeSecond()
{
    seed(database({ 1 }));
    // Nine tenths of a second past 10:00:00. The name has to carry 1709632800, cut to the second
    // and not rounded up to 1709632801.
    m_clock.set(QDateTime::fromMSecsSinceEpoch(Q_INT64_C(1709632800900), Qt::UTC));
    // Session 1 is known already, so the merge brings one session and one project, the two counts
    // in the final message.
    IMPORT_ANSWERING(importFile(database({ 1, 2 }, { 3 })), 0);
    // The confirmation is the first alert; the second comes when the import is done.
    QTRY_COMPARE(m_dialogs->alerts.size(), size_t(2));

    QCOMPARE(backups(), QStringList { QStringLiteral("sessions-before-import-1709632800.json") });
    const BackupAlert &done = m_dialogs->alerts.back();
    QCOMPARE(done.title, L("stats_import_done_title"));
    // The copy is named by its folder and its time as the user reads dates, not by its file name.
    const QString when = ClockFormat::dateTimeText(QDateTime::fromSecsSinceEpoch(1709632800, Qt::UTC));
    const QString folder = Vodoziriru::wrappingPath(m_stats->store().backupsPath());
    QCOMPARE(done.message, L("stats_import_done_message", { QStringLiteral("1"), QStringLiteral("1"), when, folder }));
    QVERIFY(!done.message.contains(QStringLiteral("1709632800")));
    QVERIFY(done.message.contains(folder));
    QCOMPARE(m_stats->file().sessions.size(), 2);
    QCOMPARE(m_analytics->noted.size(), size_t(1));
    QVERIFY(m_analytics->noted.front().first == AnalyticsDayFeature::imported);
}

void tst_StatisticsBackupFlow::mergeThatChangesNothingStillKeepsTheSnapshot()
{
    seed(database({ 1, 2 }));
    const QByteArray live = readFile(m_stats->store().databasePath());
    // The file holds only a session that the model already has.
    IMPORT_ANSWERING(importFile(database({ 1 })), 0);
    QTRY_COMPARE(m_dialogs->alerts.size(), size_t(2));

    QCOMPARE(m_dialogs->alerts.back().title, L("stats_import_nothing_title"));
    QCOMPARE(m_dialogs->alerts.back().message, L("stats_import_nothing_message"));
    // The copy is made before the merge runs, so it exists even when the merge turns out to change
    // nothing.
    QCOMPARE(backups().size(), 1);
    // The snapshot matches the database file byte for byte.
    QCOMPARE(readFile(m_stats->store().backupsPath() + u'/' + backups().front()), live);
}

void tst_StatisticsBackupFlow::restoreKeepsItsOwnSnapshotAndDetails()
{
    seed(database({ 1, 2 }));
    const QString path = importFile(database({ 1, 2 }));
    QVERIFY(m_stats->deleteSession(uuid(2)));
    QVERIFY(m_stats->store().io()->sync([] {}).has_value());
    // The expected name is read from the clock after this step, so a snapshot named by an earlier
    // reading would not match.
    m_clock.advance(1000);
    // With a deleted session the buttons are merge, restore and cancel, so 1 restores.
    IMPORT_ANSWERING(path, 1);
    QTRY_COMPARE(m_dialogs->alerts.size(), size_t(2));

    const QString name
        = QStringLiteral("sessions-before-restore-import-%1.json").arg(m_clock.time->toSecsSinceEpoch());
    QCOMPARE(backups(), QStringList { name });
    QCOMPARE(m_stats->file().sessions.size(), 2);
    // Takes projects before sessions, the reverse of the message below, where the restored session
    // is the first argument.
    const QString restored = L("stats_import_done_restored", { QStringLiteral("0"), QStringLiteral("1") });
    QString expected = L("stats_import_done_message",
        { QStringLiteral("1"), QStringLiteral("0"),
            ClockFormat::dateTimeText(*m_clock.time), Vodoziriru::wrappingPath(m_stats->store().backupsPath()) });
    // The restored line closes the first paragraph: "A\n\nB" becomes "A\nR\n\nB". A message
    // without a blank line simply gets it at the end, "A\nR".
    const qsizetype blank = expected.indexOf(QStringLiteral("\n\n"));
    if (blank >= 0)
        expected.replace(blank, 2, u'\n' + restored + QStringLiteral("\n\n"));
    else
        expected += u'\n' + restored;
    QCOMPARE(m_dialogs->alerts.back().message, expected);
}

void tst_StatisticsBackupFlow::failedSnapshotStopsTheImport()
{
    seed(database({ 1 }, { 1 }));
    // A file where the backups folder belongs: no copy can be written.
    QDir(m_stats->store().backupsPath()).removeRecursively();
    QVERIFY(writeFile(m_stats->store().backupsPath(), QByteArrayLiteral("x")));
    const StatsFile before = m_stats->file();
    IMPORT_ANSWERING(importFile(database({ 2 })), 0);
    QTRY_COMPARE(m_dialogs->alerts.size(), size_t(2));

    QCOMPARE(m_dialogs->alerts.back().title, L("stats_import_snapshot_failed_title"));
    QCOMPARE(m_dialogs->alerts.back().message, L("stats_import_snapshot_failed_message"));
    // Without a snapshot the merge must not run, although the user agreed to it.
    QVERIFY(m_stats->file() == before);
    // The entry is checked from both ends, as the time in the snapshot's name lies between the two
    // parts.
    QVERIFY(DiagLog::shared().last(1).value(0).contains(
        QLatin1String("[stats] import stopped: no safety copy sessions-before-import-")));
    QVERIFY(DiagLog::shared().last(1).value(0).endsWith(QLatin1String(".json: the copy could not be written")
        + QStringLiteral(" (statistics file of %1 bytes)")
              .arg(QFileInfo(m_stats->store().databasePath()).size())));
    QVERIFY(m_analytics->noted.empty());
}

void tst_StatisticsBackupFlow::nothingToCopyImportsWithoutNamingASnapshot()
{
    // Nothing is merged, so there is no database to copy. That is not a failure: the import goes
    // on, and its message names no copy.
    seed({});
    IMPORT_ANSWERING(importFile(database({ 1, 2 })), 0);
    QTRY_COMPARE(m_dialogs->alerts.size(), size_t(2));

    QCOMPARE(m_dialogs->alerts.back().message,
        L("stats_import_done_message_no_backup", { QStringLiteral("2"), QStringLiteral("0") }));
    QVERIFY(backups().isEmpty());
    QCOMPARE(m_stats->file().sessions.size(), 2);
}

void tst_StatisticsBackupFlow::restoreBlockPlacement_data()
{
    QTest::addColumn<qint64>("willUpdate");
    QTest::addColumn<qint64>("relink");
    QTest::addColumn<bool>("blockFollowsFirstParagraph");
    // The columns are qint64 and the values have to be of just that type, since Qt Test stops on a
    // mismatch.
    QTest::newRow("no blank line: appended") << qint64(0) << qint64(3) << false;
    QTest::newRow("after the first paragraph") << qint64(2) << qint64(3) << true;
}

void tst_StatisticsBackupFlow::restoreBlockPlacement()
{
    QFETCH(qint64, willUpdate);
    QFETCH(qint64, relink);
    QFETCH(bool, blockFollowsFirstParagraph);
    // Filled in by hand to test the text alone, with no model or dialogs involved. Fields not set
    // here keep their defaults.
    ImportPreview preview;
    preview.sessions = 5;
    preview.willUpdate = willUpdate;
    preview.restoreProjects = 1;
    preview.relinkSessions = relink;
    preview.fileName = QStringLiteral("a.json");
    const QString first = L("stats_import_confirm_message",
        { QStringLiteral("5"), QStringLiteral("0"), QStringLiteral("a.json") });
    // One block of two lines, joined by a single line break so that it stays one paragraph: one
    // project deleted since, no session, and three sessions to link again.
    const QString block
        = L("stats_import_confirm_deleted_since", { QStringLiteral("1"), QStringLiteral("0") }) + u'\n'
        + L("stats_import_confirm_will_relink", { QStringLiteral("3") });
    // With 2 updates the block goes between the first paragraph and the update paragraph; with 0
    // there is no later paragraph and it comes last.
    const QString expected = blockFollowsFirstParagraph ? first + QStringLiteral("\n\n") + block
            + QStringLiteral("\n\n") + L("stats_import_confirm_will_update", { QStringLiteral("2") })
                                                        : first + QStringLiteral("\n\n") + block;
    QCOMPARE(StatisticsBackupTexts::confirmMessage(preview), expected);
}

QTEST_MAIN(tst_StatisticsBackupFlow)
#include "tst_StatisticsBackupFlow.moc"
