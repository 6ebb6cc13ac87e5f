#include "Tavelune/Sound/AmbientMixer.h"
#include "Tavelune/Sound/MurmelSynth.h"
#include "Tavelune/Timer/AudioPlayer.h"

#include "TestSupport/PrivateSoundServer.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace Tavelune;

// A program started before the sound server (an autostart at login): the
// first plays find no server; once one runs, a later play is heard on it.
// A server that goes away while the mix plays is tried again at a growing
// pause, and the mix plays on the next one; so do the short sounds. The test runs a server of its
// own on a socket of its own, so nothing of the multimedia stack in this
// process has ever seen a server before.
class tst_LateSoundServer : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void soundComesBackWithTheServer();
    void soundComesBackAfterTheServerWentAway();
    void shortSoundsPlayOnTheServerThatCameBack();

private:
    void startServer();
    void stopServer();
    int sinkInputs();

    QTemporaryDir m_dir;
    QProcess m_server;
    QString m_socket;
};

void tst_LateSoundServer::initTestCase()
{
    if (QStandardPaths::findExecutable(QStringLiteral("pulseaudio")).isEmpty())
        QSKIP("no sound server program");
    QVERIFY(m_dir.isValid());
    m_socket = m_dir.path() + QStringLiteral("/native");
    qputenv("PULSE_SERVER", QFile::encodeName(QStringLiteral("unix:") + m_socket));
}

void tst_LateSoundServer::cleanupTestCase()
{
    if (m_server.state() == QProcess::NotRunning)
        return;
    m_server.terminate();
    if (!m_server.waitForFinished(10'000))
        m_server.kill();
}

void tst_LateSoundServer::startServer()
{
    TestSupport::startPrivateSoundServer(m_server, m_dir.path(), m_socket);
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(m_socket), 10'000);
}

void tst_LateSoundServer::stopServer()
{
    QCOMPARE(QProcess::execute(QStringLiteral("pactl"), { QStringLiteral("exit") }), 0);
    QVERIFY(m_server.waitForFinished(10'000));
}

int tst_LateSoundServer::sinkInputs()
{
    QProcess pactl;
    pactl.start(QStringLiteral("pactl"),
        { QStringLiteral("list"), QStringLiteral("short"), QStringLiteral("sink-inputs") });
    if (!pactl.waitForFinished(10'000) || pactl.exitCode() != 0)
        return -1;
    return int(pactl.readAllStandardOutput().count('\n'));
}

void tst_LateSoundServer::soundComesBackWithTheServer()
{
    AmbientMixer mixer;
    MurmelSynth synth(mixer);
    const auto voice = synth.voice(Murmel::pinkNoise);
    voice->setVolume(0.5f);
    voice->play();
    QTRY_VERIFY_WITH_TIMEOUT(mixer.outputStatus().openAttempts >= 1, 10'000);
    QVERIFY(!mixer.outputStatus().open);

    startServer();
    if (QTest::currentTestFailed())
        return;
    // Each play tries the output again while it is closed.
    QTRY_VERIFY_WITH_TIMEOUT((voice->play(), mixer.outputStatus().open), 15'000);
    const qint64 startFrames = mixer.outputStatus().renderedFrames;
    QTRY_VERIFY_WITH_TIMEOUT(
        mixer.outputStatus().renderedFrames >= startFrames + AmbientMixer::sampleRate / 2, 15'000);
    QTRY_VERIFY_WITH_TIMEOUT(sinkInputs() >= 1, 10'000);
    voice->stop();
    QVERIFY(!mixer.isRunning());
}

void tst_LateSoundServer::soundComesBackAfterTheServerWentAway()
{
    if (m_server.state() == QProcess::NotRunning)
        startServer();
    AmbientMixer mixer;
    MurmelSynth synth(mixer);
    const auto voice = synth.voice(Murmel::brownNoise);
    voice->setVolume(0.5f);
    voice->play();
    QTRY_VERIFY_WITH_TIMEOUT(mixer.outputStatus().open, 15'000);

    stopServer();
    QTRY_VERIFY_WITH_TIMEOUT(!mixer.outputStatus().open, 10'000);
    // Reopened at once, then after 2 s, then after 4 s more: never more often,
    // however slow the machine.
    const int attempts = mixer.outputStatus().openAttempts;
    QTest::qWait(5'000);
    QVERIFY2(mixer.outputStatus().openAttempts - attempts <= 2,
        qPrintable(QString::number(mixer.outputStatus().openAttempts - attempts)));

    startServer();
    if (QTest::currentTestFailed())
        return;
    QTRY_VERIFY_WITH_TIMEOUT(mixer.outputStatus().open, 10'000);
    const qint64 startFrames = mixer.outputStatus().renderedFrames;
    QTRY_VERIFY_WITH_TIMEOUT(
        mixer.outputStatus().renderedFrames >= startFrames + AmbientMixer::sampleRate / 2, 15'000);
    voice->stop();
}

void tst_LateSoundServer::shortSoundsPlayOnTheServerThatCameBack()
{
    if (m_server.state() == QProcess::NotRunning)
        startServer();
    AudioPlayer player;
    player.play(QStringLiteral("timeEnd1"), AudioPlayer::soundExtension(), 0.2f);
    QTRY_VERIFY_WITH_TIMEOUT(sinkInputs() >= 1, 10'000);

    // Gone for longer than a client library's one quick reconnection.
    stopServer();
    player.play(QStringLiteral("Click1"), AudioPlayer::soundExtension(), 0.2f);
    QTest::qWait(4'000);
    QCOMPARE(player.playingCount(), 0);

    startServer();
    if (QTest::currentTestFailed())
        return;
    player.play(QStringLiteral("timeEnd2"), AudioPlayer::soundExtension(), 0.2f);
    QTRY_VERIFY_WITH_TIMEOUT(sinkInputs() >= 1, 5'000);
    QTRY_COMPARE_WITH_TIMEOUT(player.playingCount(), 0, 10'000); // played to its end
}

QTEST_GUILESS_MAIN(tst_LateSoundServer)
#include "tst_LateSoundServer.moc"
