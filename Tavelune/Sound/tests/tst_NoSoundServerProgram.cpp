#include "Tavelune/MainWindow/X11Desktop.h"
#include "Tavelune/Timer/ConfigFile.h"

#include "Platform/UserDefaults.h"

#include "TestSupport/PrivateSoundServer.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace Tavelune;

// The real program started in a session without a sound server, a tile
// playing with the timer, and a server started 20 s later: the tile is heard
// on it within seconds, after one change of the route, and the log says once
// that there is no server. The server is the test's own, on a socket of its
// own, never the test run's.
class tst_NoSoundServerProgram : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();
    void cleanupTestCase();
    void aLateServerPlaysTheTileThatIsOn();

private:
    std::optional<WindowInfo> panel() const;
    void startServer();
    int programSinkInputs();
    QString log();

    QTemporaryDir m_dir;
    QString m_socket;
    QProcess m_program;
    QProcess m_server;
    QByteArray m_log;
};

void tst_NoSoundServerProgram::initTestCase()
{
    if (QStandardPaths::findExecutable(QStringLiteral("pulseaudio")).isEmpty())
        QSKIP("no sound server program");
    QVERIFY(X11Desktop::shared().isAvailable());
    QVERIFY(m_dir.isValid());
    m_socket = m_dir.path() + QStringLiteral("/server/native");
    QVERIFY(QDir().mkpath(QFileInfo(m_socket).path()));

    // Rain is on and follows the timer.
    std::vector<MurmelCnfg> tiles = MurmelCnfg::completeList({});
    for (MurmelCnfg &tile : tiles)
        tile.disabled = tile.murmel != Murmel::rain;
    ConfigFile::setField(&ConfigFile::proMurmelConfigs, tiles);
    ConfigFile::setField(&ConfigFile::audioFollowsTimer, true);
    ConfigFile::flushStored();
    QVERIFY(Platform::UserDefaults::standard().synchronize());

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("PULSE_SERVER"), QStringLiteral("unix:") + m_socket);
    environment.insert(QStringLiteral("XCTestConfigurationFilePath"), QStringLiteral("1"));
    environment.insert(QStringLiteral("QT_LOGGING_RULES"),
        QStringLiteral("tavelune.sound.debug=true\ntavelune.sound.route.info=true"));
    environment.insert(
        QStringLiteral("ASAN_OPTIONS"), QStringLiteral("detect_leaks=0:new_delete_type_mismatch=0"));
    m_program.setProcessEnvironment(environment);
    m_program.setProgram(QStringLiteral(TAVELUNE_PROGRAM));
    m_program.setProcessChannelMode(QProcess::MergedChannels);
}

void tst_NoSoundServerProgram::cleanup()
{
    if (QTest::currentTestFailed())
        qWarning().noquote() << "the program's log:\n" << log();
}

void tst_NoSoundServerProgram::cleanupTestCase()
{
    for (QProcess *process : { &m_program, &m_server }) {
        if (process->state() == QProcess::NotRunning)
            continue;
        process->terminate();
        if (!process->waitForFinished(30'000))
            process->kill();
    }
}

std::optional<WindowInfo> tst_NoSoundServerProgram::panel() const
{
    for (const WindowInfo &info : X11Desktop::shared().windowList()) {
        if (info.ownerPid == m_program.processId() && info.onScreen.value_or(true))
            return info;
    }
    return std::nullopt;
}

QString tst_NoSoundServerProgram::log()
{
    m_log += m_program.readAll();
    return QString::fromUtf8(m_log);
}

void tst_NoSoundServerProgram::startServer()
{
    TestSupport::startPrivateSoundServer(m_server, m_dir.path(), m_socket);
}

// The program's sink inputs that play (are not corked) on the test's server;
// -1 when it cannot be asked.
int tst_NoSoundServerProgram::programSinkInputs()
{
    QProcess pactl;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("PULSE_SERVER"), QStringLiteral("unix:") + m_socket);
    pactl.setProcessEnvironment(environment);
    pactl.start(QStringLiteral("pactl"), { QStringLiteral("list"), QStringLiteral("sink-inputs") });
    if (!pactl.waitForFinished(10'000) || pactl.exitCode() != 0)
        return -1;
    const QString pid = QStringLiteral("application.process.id = \"%1\"").arg(m_program.processId());
    int playing = 0;
    for (const QString &input :
        QString::fromUtf8(pactl.readAllStandardOutput()).split(QStringLiteral("Sink Input #")))
        playing += input.contains(pid) && input.contains(QLatin1String("Corked: no"));
    return playing;
}

void tst_NoSoundServerProgram::aLateServerPlaysTheTileThatIsOn()
{
    m_program.start();
    QVERIFY(m_program.waitForStarted());
    QTRY_VERIFY_WITH_TIMEOUT(panel().has_value(), 30'000);
    const QString window = QString::number(*panel()->number);
    QCOMPARE(QProcess::execute(QStringLiteral("xdotool"),
                 { QStringLiteral("windowactivate"), QStringLiteral("--sync"), window }),
        0);
    QCOMPARE(
        QProcess::execute(QStringLiteral("xdotool"), { QStringLiteral("key"), QStringLiteral("space") }), 0);
    QTRY_VERIFY_WITH_TIMEOUT(
        log().contains(QLatin1String("no sound server; ambient sound stays silent")), 30'000);
    QTRY_VERIFY_WITH_TIMEOUT(
        log().contains(QLatin1String("following the default output device, now none")), 30'000);

    QTest::qWait(20'000);
    QCOMPARE(m_program.state(), QProcess::Running);
    startServer();
    QTRY_COMPARE_WITH_TIMEOUT(programSinkInputs(), 1, 5'000);

    // Settled: one tile stream, one change of the route, one word of the missing server.
    QTest::qWait(3'000);
    QCOMPARE(programSinkInputs(), 1);
    const QString text = log();
    const auto lines
        = [&text](const QString &pattern) { return int(text.count(QRegularExpression(pattern))); };
    QVERIFY2(lines(QStringLiteral("default output device")) <= 2, qPrintable(text));
    QCOMPARE(lines(QStringLiteral("default output device is now")), 1);
    QCOMPARE(lines(QStringLiteral("no sound server")), 2); // the mixer's and the route's
    QCOMPARE(lines(QStringLiteral("pa_write\\(\\) failed")), 0);
}

QTEST_MAIN(tst_NoSoundServerProgram)
#include "tst_NoSoundServerProgram.moc"
