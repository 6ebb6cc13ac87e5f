#include "Tavelune/About/TextButton.h"
#include "Tavelune/Sync/CloudSyncAvailability.h"
#include "Tavelune/Sync/CloudSyncStatus.h"
#include "Tavelune/Sync/CloudSyncStatusRow.h"
#include "Tavelune/Sync/SyncSection.h"
#include "Tavelune/Timer/ConfigFile.h"

#include "MoreUI/Localization/Localized.h"

#include "Platform/UbiquityContainer.h"

#include "SyncTestLog.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStandardPaths>
#include <QTest>

#include <sys/stat.h>

using namespace Tavelune;
using Kind = CloudSyncStatus::State::Kind;

// The whole road of the shared objects, as the program takes it: the section
// is shown, the sync folder is found, "sync now" writes this machine's file.
class tst_SyncNowRoad : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        // The shared status and engine stay inert under the harness; this test
        // wants them as the program has them.
        qunsetenv("XCTestConfigurationFilePath");
    }
    void syncNowWritesTheSettingsFile();
};

void tst_SyncNowRoad::syncNowWritesTheSettingsFile()
{
    SyncTestLog log;
    const QString sync = Platform::UbiquityContainer::defaultPath();
    QDir(sync).removeRecursively();
    QVERIFY(QDir().mkpath(sync));
    QVERIFY(::chmod(QFile::encodeName(sync).constData(), 0700) == 0);
    ConfigFile::setField(&ConfigFile::timerDurationWork, 42);

    SyncSection section;
    QTRY_COMPARE(CloudSyncStatus::shared().state().kind, Kind::idle);
    QVERIFY(section.statusRow()->isSyncNowShown());
    QTest::mouseClick(section.statusRow()->syncNowButton(), Qt::LeftButton);

    const QStringList files = QDir(sync + "/settings").entryList(QDir::Files);
    QCOMPARE(files.size(), 1);
    QFile file(sync + "/settings/" + files.first());
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QJsonObject stored = QJsonDocument::fromJson(file.readAll()).object();
    QCOMPARE(stored.value("cfg.timerDurationWork").toObject().value("t").toDouble(), 0.5);
    QCOMPARE(stored.value("cfg.__schema").toInt(), 1);
    QVERIFY(log.contains("settings: reconcile: applied=0 pushed=22"));
    QVERIFY(log.contains("stats: pull now → движок не работает"));
    QVERIFY(log.contains("device id created → " + files.first().chopped(5)));
    QTRY_VERIFY(CloudSyncStatus::shared().lastSyncDate().has_value());
    QVERIFY(section.statusRow()->text().contains(
        MoreUI::localized(QStringLiteral("prefs_icloud_status_just_now"))));

    // The folder opened to others no longer counts: the status says so.
    QVERIFY(::chmod(QFile::encodeName(sync).constData(), 0777) == 0);
    QTRY_COMPARE(CloudSyncStatus::shared().state().kind, Kind::unavailable);
    QVERIFY(log.contains("папка синхронизации не принята"));
    QVERIFY(!section.statusRow()->isSyncNowShown());
}

QTEST_MAIN(tst_SyncNowRoad)
#include "tst_SyncNowRoad.moc"
