/*
 * Checks the one-time move of old preference keys by starting this same executable again as a
 * child. main() looks for LOFI_DEFAULTS_CHILD: with it set, childMain() stores the given values,
 * migrates and prints the remaining keys as JSON; without it the tests run and compare a child's
 * output byte for byte. Each child has its own configuration directory, so no case sees the
 * settings of another.
 */
#include "LoFiPlayerKit/LoFiDefaults.h"

#include <QCoreApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using Platform::UserDefaults;

namespace {

const QStringList watchedKeys { "LoFiPlayer.LastVolume_v1", "LastVolume_v1", "LoFiPlayer.lastVolume",
    "LoFiPlayer.YTOverlayEnabled", "YTOverlayEnabled", "LoFiPlayer.overlayEnabled",
    "LoFiPlayer.defaultsMigration_v1" };

// Child process: stores the given values, migrates twice, prints what is left.
int childMain(const QByteArray &before)
{
    auto &defaults = UserDefaults::standard();
    const QJsonObject values = QJsonDocument::fromJson(before).object();
    for (auto it = values.begin(); it != values.end(); ++it)
        defaults.set(it.key(), it.value().toVariant());
    LoFiPlayerKit::migrateLoFiDefaults();
    defaults.setInteger("LastVolume_v1", 99); // a second call must not move it
    LoFiPlayerKit::migrateLoFiDefaults();
    QJsonObject after;
    for (const QString &key : watchedKeys) {
        if (defaults.contains(key))
            after.insert(key, QJsonValue::fromVariant(defaults.object(key)));
    }
    // The planted 99 belongs to no expected row. Had the second call moved it, the "nothing
    // stored" case would show 99 under the new key.
    after.remove("LastVolume_v1");
    // QJsonObject keeps its keys sorted, so the expected rows can be compared as bytes if they
    // list their keys in that order.
    QTextStream(stdout) << QJsonDocument(after).toJson(QJsonDocument::Compact);
    return 0;
}

} // namespace

class tst_LoFiDefaults : public QObject
{
    Q_OBJECT
private slots:
    void migration_data();
    void migration();
};

void tst_LoFiDefaults::migration_data()
{
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QByteArray>("after");
    QTest::newRow("old volume key moves")
        << QByteArray(R"({"LastVolume_v1":35})")
        << QByteArray(R"({"LoFiPlayer.LastVolume_v1":35,"LoFiPlayer.defaultsMigration_v1":true})");
    // The 20 under the old name is dropped, since the current key already holds 50.
    QTest::newRow("current volume wins")
        << QByteArray(R"({"LoFiPlayer.LastVolume_v1":50,"LoFiPlayer.lastVolume":20})")
        << QByteArray(R"({"LoFiPlayer.LastVolume_v1":50,"LoFiPlayer.defaultsMigration_v1":true})");
    // Unlike the volume, the value already under the current key loses: the older key's false
    // replaces true.
    QTest::newRow("older overlay key wins")
        << QByteArray(R"({"LoFiPlayer.YTOverlayEnabled":false,"LoFiPlayer.overlayEnabled":true})")
        << QByteArray(R"({"LoFiPlayer.defaultsMigration_v1":true,"LoFiPlayer.overlayEnabled":false})");
    QTest::newRow("nothing stored") << QByteArray("{}")
                                    << QByteArray(R"({"LoFiPlayer.defaultsMigration_v1":true})");
    // The flag alone stops the migration, so the old overlay key stays where it is.
    QTest::newRow("already migrated")
        << QByteArray(R"({"LoFiPlayer.defaultsMigration_v1":true,"YTOverlayEnabled":true})")
        << QByteArray(R"({"LoFiPlayer.defaultsMigration_v1":true,"YTOverlayEnabled":true})");
}

void tst_LoFiDefaults::migration()
{
    QFETCH(QByteArray, before);
    QFETCH(QByteArray, after);
    // Once per process: each case runs in a child with settings of its own.
    QTemporaryDir config;
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The directory is removed when `config` goes out of scope, after the child has finished.
    environment.insert("XDG_CONFIG_HOME", config.path());
    environment.insert("LOFI_DEFAULTS_CHILD", QString::fromUtf8(before));
    child.setProcessEnvironment(environment);
    child.start(QCoreApplication::applicationFilePath(), {});
    QVERIFY(child.waitForFinished(60000));
    QCOMPARE(child.exitCode(), 0);
    QCOMPARE(child.readAllStandardOutput(), after);
}

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // Decided before the test runner starts, so the child's standard output holds nothing but the
    // JSON.
    if (qEnvironmentVariableIsSet("LOFI_DEFAULTS_CHILD"))
        return childMain(qgetenv("LOFI_DEFAULTS_CHILD"));
    tst_LoFiDefaults test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_LoFiDefaults.moc"
