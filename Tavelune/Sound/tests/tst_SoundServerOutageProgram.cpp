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

// The real program playing a tile into a sound server of the test's own,
// which stops and starts again, twice in a row: the program stays up, is
// quiet while the server is gone, and the tile plays on the server that
// comes back, without a restart. Clicks made while the server is gone do not
// harm it either.
class tst_SoundServerOutageProgram : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();
    void cleanupTestCase();
    void theTilePlaysAgainAfterEachOutage();

private:
    std::optional<WindowInfo> panel() const;
    void startServer();
    void stopServer();
    void pressSpace();
    int programSinkInputs();
    QString log();

    QTemporaryDir m_dir;
    QString m_socket;
    QProcess m_program;
    QProcess m_server;
    QByteArray m_log;
};

void tst_SoundServerOutageProgram::initTestCase()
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

void tst_SoundServerOutageProgram::cleanup()
{
    if (QTest::currentTestFailed())
        qWarning().noquote() << "the program's log:\n" << log();
}

void tst_SoundServerOutageProgram::cleanupTestCase()
{
    for (QProcess *process : { &m_program, &m_server }) {
        if (process->state() == QProcess::NotRunning)
            continue;
        process->terminate();
        if (!process->waitForFinished(30'000))
            process->kill();
    }
}

std::optional<WindowInfo> tst_SoundServerOutageProgram::panel() const
{
    for (const WindowInfo &info : X11Desktop::shared().windowList()) {
        if (info.ownerPid == m_program.processId() && info.onScreen.value_or(true))
            return info;
    }
    return std::nullopt;
}

QString tst_SoundServerOutageProgram::log()
{
    m_log += m_program.readAll();
    return QString::fromUtf8(m_log);
}

void tst_SoundServerOutageProgram::startServer()
{
    TestSupport::startPrivateSoundServer(m_server, m_dir.path(), m_socket);
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(m_socket), 10'000);
}

// Ends the server as `pactl exit` does: its clients lose the connection at once.
void tst_SoundServerOutageProgram::stopServer()
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("PULSE_SERVER"), QStringLiteral("unix:") + m_socket);
    QProcess pactl;
    pactl.setProcessEnvironment(environment);
    pactl.start(QStringLiteral("pactl"), { QStringLiteral("exit") });
    QVERIFY(pactl.waitForFinished(10'000));
    QVERIFY(m_server.waitForFinished(10'000));
}

void tst_SoundServerOutageProgram::pressSpace()
{
    const QString window = QString::number(*panel()->number);
    QCOMPARE(QProcess::execute(QStringLiteral("xdotool"),
                 { QStringLiteral("windowactivate"), QStringLiteral("--sync"), window }),
        0);
    QCOMPARE(
        QProcess::execute(QStringLiteral("xdotool"), { QStringLiteral("key"), QStringLiteral("space") }), 0);
}

// The program's sink inputs that play (are not corked) on the test's server;
// -1 when it cannot be asked.
int tst_SoundServerOutageProgram::programSinkInputs()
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

void tst_SoundServerOutageProgram::theTilePlaysAgainAfterEachOutage()
{
    startServer();
    m_program.start();
    QVERIFY(m_program.waitForStarted());
    QTRY_VERIFY_WITH_TIMEOUT(panel().has_value(), 30'000);
    pressSpace();
    QTRY_COMPARE_WITH_TIMEOUT(programSinkInputs(), 1, 15'000);

    // The first outage, long, with a pause and a start of the timer in it:
    // their clicks find no server.
    stopServer();
    QVERIFY2(!m_program.waitForFinished(10'000), qPrintable(log()));
    pressSpace();
    pressSpace();
    QVERIFY2(!m_program.waitForFinished(10'000), qPrintable(log()));
    startServer();
    QTRY_COMPARE_WITH_TIMEOUT(programSinkInputs(), 1, 5'000);

    // The second, right after the first: the server ends as soon as the tile
    // is back on it and starts again at once.
    stopServer();
    startServer();
    QTRY_COMPARE_WITH_TIMEOUT(programSinkInputs(), 1, 5'000);
    QTest::qWait(3'000);
    QCOMPARE(m_program.state(), QProcess::Running);
    QCOMPARE(programSinkInputs(), 1);

    // Each outage is told once by the mixer and once by the device follower,
    // however many tries it took.
    const QString text = log();
    const auto lines
        = [&text](const QString &pattern) { return int(text.count(QRegularExpression(pattern))); };
    QVERIFY2(lines(QStringLiteral("audio output failed")) <= 2, qPrintable(text));
    QVERIFY2(lines(QStringLiteral("no sound server")) <= 4, qPrintable(text));
    QVERIFY2(text.count(QLatin1Char('\n')) < 200, qPrintable(text));
}

QTEST_MAIN(tst_SoundServerOutageProgram)
#include "tst_SoundServerOutageProgram.moc"
