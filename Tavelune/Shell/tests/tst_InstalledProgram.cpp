#include "Tavelune/MainWindow/X11Desktop.h"
#include "Tavelune/Timer/ConfigFile.h"

#include "Platform/UserDefaults.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

using namespace Tavelune;

namespace {

const QString kTree = QStringLiteral(TAVELUNE_BUILD_TREE);

struct Run
{
    int exitCode = -1;
    QString output;
};

Run run(const QString &program, const QStringList &arguments, const QString &workingDirectory = {})
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.setWorkingDirectory(workingDirectory);
    process.start(program, arguments);
    if (!process.waitForFinished(240'000))
        return { -1, program + QStringLiteral(" did not finish: ") + process.errorString() };
    return { process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
        QString::fromUtf8(process.readAll()) };
}

} // namespace

// The program as it is installed: copied out of the build tree by the install
// rules, or packed and unpacked as a Debian package, it starts from where it
// lies and finds its own libraries there.
class tst_InstalledProgram : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void startsFromAnyPrefix();
    void packsAsADebianPackage();

private:
    void runInstalled(const QString &program, const QString &libraryDir);

    QTemporaryDir m_scratch;
};

void tst_InstalledProgram::initTestCase()
{
    QVERIFY(X11Desktop::shared().isAvailable());
    QVERIFY(m_scratch.isValid());
    // A returning user who has chosen an ambient sound.
    ConfigFile::setField(&ConfigFile::firstRun, false);
    std::vector<MurmelCnfg> tiles = MurmelCnfg::completeList({});
    tiles.front().disabled = false;
    ConfigFile::setField(&ConfigFile::proMurmelConfigs, tiles);
    // Sound follows the timer and no music page is open: the countdown's
    // start plays the ambient sound.
    ConfigFile::setField(&ConfigFile::audioFollowsTimer, true);
    ConfigFile::setField(&ConfigFile::bottomPanelPage, BottomPanel::none);
    // Each start begins idle: the countdown of the one before is not restored.
    ConfigFile::setField(&ConfigFile::restoreTimerAfterQuit, false);
    ConfigFile::flushStored();
    // The settings document hands its write to the defaults on a queue of its own.
    Platform::UserDefaults &defaults = Platform::UserDefaults::standard();
    QTRY_VERIFY(defaults.object(ConfigFile::defaultsKey()).isValid());
    QVERIFY(defaults.synchronize());
}

// Starts the program, sees its panel map and its libraries come from
// `libraryDir`, then ends it as the session does.
void tst_InstalledProgram::runInstalled(const QString &program, const QString &libraryDir)
{
    QVERIFY2(QFileInfo(program).isExecutable(), qPrintable(program));
    QProcess process;
    process.setProgram(program);
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    // Run as the user runs it, not as a test.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("XCTestConfigurationFilePath"));
    process.setProcessEnvironment(environment);
    process.start();
    QVERIFY(process.waitForStarted());
    const auto ends = qScopeGuard([&] {
        if (process.state() != QProcess::NotRunning) {
            process.kill();
            process.waitForFinished();
        }
    });
    const auto panel = [&]() -> std::optional<quint64> {
        for (const WindowInfo &info : X11Desktop::shared().windowList()) {
            if (info.ownerPid == process.processId())
                return info.number;
        }
        return std::nullopt;
    };
    QTRY_VERIFY_WITH_TIMEOUT(panel(), 30000);

    // Space on the panel starts the countdown, and with it the chosen ambient sound.
    const QString window = QString::number(*panel());
    QCOMPARE(run(QStringLiteral("xdotool"), { QStringLiteral("windowactivate"), QStringLiteral("--sync"), window }).exitCode, 0);
    QCOMPARE(run(QStringLiteral("xdotool"), { QStringLiteral("key"), QStringLiteral("space") }).exitCode, 0);

    QByteArray mapped;
    const auto loaded = [&](const QString &library) {
        QFile maps(QStringLiteral("/proc/%1/maps").arg(process.processId()));
        if (maps.open(QIODevice::ReadOnly))
            mapped = maps.readAll();
        return mapped.contains(QFile::encodeName(libraryDir + QLatin1Char('/') + library));
    };
    QTRY_VERIFY_WITH_TIMEOUT(loaded(QStringLiteral("libTaveluneAudioDevice.so")), 20000);
    QVERIFY(loaded(QStringLiteral("libVodoziriru.so")));
    QVERIFY2(!mapped.contains(QFile::encodeName(kTree + QLatin1Char('/'))), mapped.constData());

    process.terminate();
    QVERIFY(process.waitForFinished(30000));
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(process.exitCode(), 0);
}

void tst_InstalledProgram::startsFromAnyPrefix()
{
    const QString prefix = m_scratch.filePath(QStringLiteral("prefix"));
    const Run install = run(QStringLiteral(TAVELUNE_CMAKE),
        { QStringLiteral("--install"), kTree, QStringLiteral("--prefix"), prefix });
    QVERIFY2(install.exitCode == 0, qPrintable(install.output));
    runInstalled(prefix + QStringLiteral("/bin/tavelune"), prefix + QStringLiteral("/" TAVELUNE_PRIVATE_LIBDIR));
}

void tst_InstalledProgram::packsAsADebianPackage()
{
    const QString packDir = m_scratch.filePath(QStringLiteral("pack"));
    const Run pack = run(QStringLiteral(TAVELUNE_CPACK),
        { QStringLiteral("--config"), kTree + QStringLiteral("/CPackConfig.cmake"), QStringLiteral("-B"), packDir });
    QVERIFY2(pack.exitCode == 0, qPrintable(pack.output));
    const QStringList packages = QDir(packDir).entryList({ QStringLiteral("tavelune_*.deb") }, QDir::Files);
    QCOMPARE(packages.size(), 1);
    const QString deb = packDir + QLatin1Char('/') + packages.first();

    const Run fields = run(QStringLiteral("dpkg-deb"),
        { QStringLiteral("-f"), deb, QStringLiteral("Package"), QStringLiteral("Section"), QStringLiteral("Maintainer"),
            QStringLiteral("Homepage"), QStringLiteral("Depends") });
    QCOMPARE(fields.exitCode, 0);
    for (const char *expected : { "Package: tavelune", "Section: utils", "Maintainer: Tavelune developers <",
             "Homepage: https://", "libqt6widgets6", "libqt6dbus6", "libqt6multimedia6",
             "libqt6webenginewidgets6", "fonts-inter", "qt6-translations-l10n" })
        QVERIFY2(fields.output.contains(QLatin1String(expected)), qPrintable(expected + QStringLiteral(" in ") + fields.output));

    const Run contents = run(QStringLiteral("dpkg-deb"), { QStringLiteral("-c"), deb });
    QCOMPARE(contents.exitCode, 0);
    for (const char *path : { "./usr/bin/tavelune", "/libVodoziriru.so", "/libPlatform.so",
             "/libTaveluneAudioDevice.so", "/libLoFiWebHost.so", "./usr/share/applications/org.tavelune.Tavelune.desktop",
             "./usr/share/icons/hicolor/scalable/apps/org.tavelune.Tavelune.svg",
             "./usr/share/tavelune/ambient/2_sound_rain_1.wav", "./usr/share/doc/tavelune/copyright",
             "./usr/share/man/man1/tavelune.1.gz", "./usr/share/lintian/overrides/tavelune" })
        QVERIFY2(contents.output.contains(QLatin1String(path)), path);

    // Installing runs no script: the program's libraries are private, found
    // through its run path, so the library cache has nothing to learn, and
    // the desktop's menus, icons and manual pages follow through dpkg's triggers.
    const QString control = m_scratch.filePath(QStringLiteral("control"));
    QCOMPARE(run(QStringLiteral("dpkg-deb"), { QStringLiteral("-e"), deb, control }).exitCode, 0);
    for (const char *name : { "preinst", "postinst", "prerm", "postrm", "triggers" })
        QVERIFY2(!QFileInfo::exists(control + QLatin1Char('/') + QLatin1String(name)), name);

    const QString root = m_scratch.filePath(QStringLiteral("root"));
    QCOMPARE(run(QStringLiteral("dpkg-deb"), { QStringLiteral("-x"), deb, root }).exitCode, 0);
    runInstalled(root + QStringLiteral("/usr/bin/tavelune"), root + QStringLiteral("/usr/" TAVELUNE_PRIVATE_LIBDIR));

    // Nothing is suppressed on the command line: what the package tells
    // lintian to leave out it carries itself. The notes (-I) name sections a
    // package does not ship and, in the optimised build, missing hardening.
    const Run lint = run(QStringLiteral("lintian"),
        { QStringLiteral("--fail-on"), QStringLiteral("warning"), QStringLiteral("-I"), deb });
    QVERIFY2(lint.exitCode == 0, qPrintable(lint.output));
    QStringList unwanted { QStringLiteral("binary-has-unneeded-section") };
    if (TAVELUNE_HARDENED)
        unwanted << QStringLiteral("hardening-no-");
    for (const QString &tag : std::as_const(unwanted))
        QVERIFY2(!lint.output.contains(tag), qPrintable(lint.output));
}

QTEST_MAIN(tst_InstalledProgram)
#include "tst_InstalledProgram.moc"
